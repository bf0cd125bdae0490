/*
 * Moves the playing clips forward once a frame, raises the events each step passes and writes the
 * resulting poses. Update gives Advance the scaled time; Advance lets RaiseEvents call the
 * listeners and ends a clip that plays once, and Sample then poses what still plays. Listeners may
 * stop or restart a clip in the middle of a step, so its state is checked again after each call.
 * Two raw pointers spare the search for the default state and must be refreshed whenever the clips
 * or the default change.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
// Event and end times closer than this to a frame's time count as reached in that frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

Animation::Animation(const Animation& other)
    : Component(other), playAutomatically(other.playAutomatically), m_defaultClip(other.m_defaultClip) {
    m_states.reserve(other.m_states.size());
    for (const auto& state : other.m_states) m_states.push_back(std::make_unique<AnimationState>(*state));
    // The shortcut pointers must point into this player's own states, so they are looked up rather
    // than copied from `other`.
    FindDefaultState();
}

void Animation::FindDefaultState() {
    m_defaultState = m_defaultClip ? GetState(m_defaultClip->name) : nullptr;
    // A lone state that is not the default clip's leaves this null, and the loops over all states
    // handle it.
    m_onlyState = m_states.size() == 1 ? m_defaultState : nullptr;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Error("Animation: cannot add a missing clip");
        return;
    }
    if (name.empty()) name = clip->name;
    for (auto& state : m_states) {
        if (state->name() == name) {
            if (state->m_enabled) NoteStop();
            // This destroys the old state, which m_defaultState and m_onlyState may still point at
            // until FindDefaultState runs.
            state = std::make_unique<AnimationState>(name, std::move(clip));
            FindDefaultState();
            return;
        }
    }
    m_states.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
    FindDefaultState();
}

void Animation::RemoveClip(const std::string& name) {
    std::erase_if(m_states, [&](const std::unique_ptr<AnimationState>& s) {
        if (s->name() != name) return false;
        if (s->m_enabled) NoteStop();
        return true;
    });
    FindDefaultState();
}

bool Animation::HasClip(const std::string& name) const { return GetState(name) != nullptr; }

void Animation::setClip(std::shared_ptr<const AnimationClip> clip) {
    // Set before AddClip, whose FindDefaultState looks for this name. A state already held under
    // the name is kept with the clip it has.
    m_defaultClip = std::move(clip);
    if (m_defaultClip && !HasClip(m_defaultClip->name)) AddClip(m_defaultClip);
    FindDefaultState();
}

void Animation::Play() {
    // A default state means a default clip; only a default clip without its state is looked at.
    if (m_defaultState != nullptr) {
        Play(*m_defaultState);
    } else if (m_defaultClip) {
        Play(m_defaultClip->name);  // logs that it is missing
    }
}

void Animation::Play(const std::string& name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Error("The animation state " + name + " could not be played because it couldn't be found!");
        return;
    }
    Play(*state);
}

void Animation::Play(AnimationState& state) {
    if (state.m_enabled) return;
    if (&state != m_onlyState) {
        for (auto& other : m_states) {
            if (other.get() == &state || !other->m_enabled) continue;
            other->m_enabled = false;
            other->time = 0.0f;
            NoteStop();
        }
    }
    state.m_enabled = true;
    state.time = 0.0f;
    // Update skips the step of a state stamped with the current frame, so the starting frame shows
    // time 0. The first step after that also raises events at time 0, which m_firstStep asks for.
    state.m_playFrame = Time::frameCount();
    state.m_firstStep = true;
}

void Animation::Stop() {
    for (auto& state : m_states) {
        // Only a playing clip counts as a stop. The pose stays as it was last sampled.
        if (state->m_enabled) NoteStop();
        state->m_enabled = false;
        state->time = 0.0f;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* state = GetState(name)) {
        if (state->m_enabled) NoteStop();
        state->m_enabled = false;
        state->time = 0.0f;
    }
}

bool Animation::AnyPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->m_enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* state = GetState(name);
    return state && state->m_enabled;
}

bool Animation::StoppedSince(uint64_t since, std::vector<const Animation*>& out) {
    out.clear();
    // Entry n sits in slot n % 64, so only the latest 64 survive. At a stop count of 70, `since` 6
    // gives slots 6 to 63 and then 0 to 5, while `since` 5 would need an overwritten entry and
    // gives false.
    if (since > s_stopCount || s_stopCount - since > static_cast<uint64_t>(kStopJournal)) return false;
    for (uint64_t stop = since; stop < s_stopCount; ++stop) out.push_back(s_stopJournal[stop % kStopJournal]);
    return true;
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& state : m_states)
        if (state->name() == name) return state.get();
    return nullptr;
}

const AnimationState* Animation::GetState(const std::string& name) const {
    for (const auto& state : m_states)
        if (state->name() == name) return state.get();
    return nullptr;
}

void Animation::Sample() {
    if (AnimationState* only = m_onlyState) {
        if (only->m_enabled && only->clip()) only->m_binding.Sample(*only->clip(), *gameObject(), only->ClipTime());
        return;
    }
    // Walked by index because sampling can run hooks and setters: if one adds a clip, the vector
    // may move, which would break an iterator but not the index or the separately allocated state.
    for (size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& state = *m_states[i];
        if (state.m_enabled && state.clip()) state.m_binding.Sample(*state.clip(), *gameObject(), state.ClipTime());
    }
}

void Animation::SampleClipEnd(const std::string& name) {
    if (AnimationState* state = GetState(name); state && state->clip())
        state->m_binding.Sample(*state->clip(), *gameObject(), state->length());
}

void Animation::AdvanceClipTime(const std::string& name, float seconds) {
    AnimationState* state = GetState(name);
    // Unlike in Update, `seconds` is not multiplied by the state's speed, and a clip played in
    // this very frame moves too.
    if (state && state->m_enabled) Advance(*state, seconds);
}

void Animation::OnEnable() {
    // A default clip still marked as playing carries on from its time, as Play leaves such a state
    // alone.
    if (playAutomatically) Play();
}

void Animation::Update() {
    const float dt = Time::deltaTime();
    const int frame = Time::frameCount();
    if (AnimationState* only = m_onlyState) {
        if (!only->m_enabled) return;
        if (only->m_playFrame != frame) Advance(*only, dt * only->speed);
        // Sample looks at the states afresh, so a clip that ended or was stopped during Advance is
        // not posed again here.
        Sample();
        return;
    }
    bool any = false;
    for (size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& state = *m_states[i];
        if (!state.m_enabled) continue;
        any = true;
        if (state.m_playFrame != frame) Advance(state, dt * state.speed);
    }
    if (any) Sample();
}

void Animation::Advance(AnimationState& state, float seconds) {
    const double from = state.time;
    const double to = from + seconds;
    const int playFrame = state.m_playFrame;
    // Stored before the events are raised, so a listener reads the new time and a restart from a
    // listener is not overwritten.
    state.time = static_cast<float>(to);
    if (state.clip() && !state.clip()->events.empty()) {
        RaiseEvents(state, from, to);
        if (!state.m_enabled || state.m_playFrame != playFrame) return;  // an event handler stopped or restarted it
    } else {
        // RaiseEvents clears the flag otherwise; without events it is not called.
        state.m_firstStep = false;
    }
    const float len = state.length();
    // The tolerance ends a clip of length 1 in the frame whose sum comes to 0.999999, rather than
    // one frame later.
    if (state.wrapMode == WrapMode::Once && to + kTimeEpsilon >= len) {
        // The end pose is written now, because the state is about to be disabled with its time at
        // 0 and Sample would pass it over.
        if (state.clip()) state.m_binding.Sample(*state.clip(), *gameObject(), len);
        state.m_enabled = false;
        state.time = 0.0f;
        NoteStop();
    }
}

void Animation::RaiseEvents(AnimationState& state, double from, double to) {
    const bool includeStart = state.m_firstStep;
    state.m_firstStep = false;
    const auto& clip = state.clip();
    if (!clip || clip->events.empty() || to < from) return;
    const double len = clip->length;
    const int playFrame = state.m_playFrame;
    // Raises the events between `lo` and `hi`, both counted from the start of one pass, and
    // returns false once a listener has stopped or restarted the clip.
    auto raiseWithin = [&](double lo, double hi, bool inclusiveLow, bool reversed) {
        for (size_t i = 0; i < clip->events.size(); ++i) {
            const AnimationEvent& e = clip->events[reversed ? clip->events.size() - 1 - i : i];
            const double t = e.time;
            bool inside;
            if (!reversed) {
                inside = (inclusiveLow ? t >= lo - kTimeEpsilon : t > lo + kTimeEpsilon) && t <= hi + kTimeEpsilon;
            } else {
                // A reversed pass reaches time t after len - t seconds. With len 2, going from 0.5
                // to 1.0 into the pass covers event times from 1.0 up to, but without, 1.5, and
                // the list is walked backwards to match.
                inside = t >= len - hi - kTimeEpsilon &&
                         (inclusiveLow ? t <= len - lo + kTimeEpsilon : t < len - lo - kTimeEpsilon);
            }
            if (!inside) continue;
            onEvent.Invoke(e);
            if (!state.m_enabled || state.m_playFrame != playFrame) return false;
        }
        return true;
    };
    // A loop of length 0 has no passes to divide by, so it is treated as a single run.
    const bool cycles = (state.wrapMode == WrapMode::Loop || state.wrapMode == WrapMode::PingPong) && len > 0.0;
    if (!cycles) {
        if (from > len + kTimeEpsilon) return;
        raiseWithin(from, std::min(to, len), includeStart, false);
        return;
    }
    // Passes are numbered from 0. With len 2, a step from 1.9 to 2.1 covers 1.9 to 2 of pass 0 and
    // 0 to 0.1 of pass 1. A loop step ending exactly at 2 already raises the event at 0 of pass 1;
    // the next step starts in pass 1 with its low end left out, so the event is not raised twice.
    const long long first = static_cast<long long>(std::floor((from + kTimeEpsilon) / len));
    const long long last = static_cast<long long>(std::floor((to + kTimeEpsilon) / len));
    for (long long k = first; k <= last; ++k) {
        const double start = static_cast<double>(k) * len;
        const double lo = std::max(from, start) - start;
        const double hi = std::min(to, start + len) - start;
        const bool reversed = state.wrapMode == WrapMode::PingPong && (k & 1);
        // A loop jumps back to the start, whose events are due again; a ping-pong turns on the spot.
        const bool inclusiveLow = k == first ? includeStart : state.wrapMode == WrapMode::Loop;
        if (!raiseWithin(lo, hi, inclusiveLow, reversed)) return;
    }
}

}  // namespace Engine
