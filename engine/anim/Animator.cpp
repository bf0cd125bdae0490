/*
 * Runs one state machine per layer on elapsed seconds. AddState, SetEntryState and AddTransition
 * build it, so states must exist before a transition or entry names them; Play and CrossFade then
 * choose what runs, and AdvanceLayer moves the clocks and takes due transitions. During a blend
 * the old state stays in current and the target in next until blendElapsed reaches blendDuration.
 * OnEnable registers with the updater, whose callback scales the frame time by the speed, and
 * OnDisable and the destructor take the animator off it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"

namespace Engine {
namespace {
constexpr float kMinimumLength = 1e-4f;  // seconds
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return shortNameHash == Animator::StringToHash(name); }

// Multiplies in unsigned arithmetic, where overflow wraps; the final cast may give a negative
// number, so a negative hash is a valid one.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Layer* Animator::GetLayer(int layer, bool create) {
    if (layer < 0) return nullptr;
    if (layer >= static_cast<int>(m_layers.size())) {
        if (!create) return nullptr;
        // Skipped layer numbers become empty layers whose current is -1, which AdvanceLayer passes
        // over. Growing may move the layers, so a Layer pointer taken earlier must not be used
        // afterwards.
        m_layers.resize(static_cast<size_t>(layer) + 1);
    }
    return &m_layers[static_cast<size_t>(layer)];
}

const Animator::Layer* Animator::GetLayer(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return nullptr;
    return &m_layers[static_cast<size_t>(layer)];
}

int Animator::FindState(const Layer& layer, int hash) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

void Animator::AddState(const std::string& name, float length, bool loop, int layer) {
    Layer* l = GetLayer(layer, true);
    if (!l) {
        Log::Error("Animator: no layer " + std::to_string(layer));
        return;
    }
    int hash = StringToHash(name);
    // The minimum length keeps Info from dividing by zero.
    State state{name, hash, std::max(length, kMinimumLength), loop};
    int existing = FindState(*l, hash);
    if (existing >= 0) {
        // Replaced in its slot, because transitions, entry, current and next refer to states by
        // index. The elapsed seconds stay, so a new length changes the normalised time at once.
        l->states[static_cast<size_t>(existing)] = state;
        return;
    }
    l->states.push_back(state);
    if (l->entry < 0) l->entry = 0;
    if (l->current < 0) {
        l->current = l->entry;
        l->elapsed = 0.0;
    }
}

void Animator::SetEntryState(const std::string& name, int layer) {
    Layer* l = GetLayer(layer, false);
    int index = l ? FindState(*l, StringToHash(name)) : -1;
    if (index < 0) {
        Log::Error("Animator: no state '" + name + "' to enter on layer " + std::to_string(layer));
        return;
    }
    l->entry = index;
    // Once Play or CrossFade has stamped the layer, a new entry state matters only to
    // ResetToEntry.
    if (l->playedFrame < 0) {  // not played yet: it starts in the new entry state
        l->current = index;
        l->elapsed = 0.0;
    }
}

void Animator::AddTransition(const std::string& from, const std::string& to, float exitTime, float duration,
                             int layer) {
    Layer* l = GetLayer(layer, false);
    int a = l ? FindState(*l, StringToHash(from)) : -1;
    int b = l ? FindState(*l, StringToHash(to)) : -1;
    if (a < 0 || b < 0) {
        Log::Error("Animator: cannot add a transition from '" + from + "' to '" + to + "' on layer " +
                   std::to_string(layer));
        return;
    }
    // Order matters: AdvanceLayer takes the first due transition in the order they were added.
    l->transitions.push_back({a, b, exitTime, std::max(duration, 0.0f)});
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const Layer* l = GetLayer(layer);
    if (!l || FindState(*l, StringToHash(stateName)) < 0) {
        Log::Error("Animator on '" + (gameObject() ? gameObject()->name() : std::string()) + "': no state '" +
                   std::string(stateName) + "' on layer " + std::to_string(layer));
        return;
    }
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    Layer* l = GetLayer(layer, false);
    int index = l ? FindState(*l, stateNameHash) : -1;
    if (index < 0) {
        Log::Error("Animator on '" + (gameObject() ? gameObject()->name() : std::string()) +
                   "': no state with hash " + std::to_string(stateNameHash) + " on layer " + std::to_string(layer));
        return;
    }
    const State& state = l->states[static_cast<size_t>(index)];
    // An exact comparison works because kKeepTime is minus infinity, a value no real start time
    // has. It must also stay out of the multiplication below, hence the 0 there.
    bool keep = normalizedTime == kKeepTime;
    // Leaves before the frame stamp, so calling Play every frame on the running state doesn't hold
    // it still. In a blend the call goes on instead: it drops the blend and restarts the state.
    if (keep && l->current == index && l->next < 0) return;
    l->current = index;
    l->elapsed = keep ? 0.0 : static_cast<double>(normalizedTime) * state.length;
    l->next = -1;
    // Makes Advance skip this layer for the rest of the frame, so the state is seen at its exact
    // start time first.
    l->playedFrame = Time::frameCount();
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
    Layer* l = GetLayer(layer, false);
    int index = l ? FindState(*l, StringToHash(stateName)) : -1;
    if (index < 0) {
        Play(stateName, layer, normalizedTime);  // logs the missing state
        return;
    }
    // With no blend time, or nothing to blend from, the target becomes current at once.
    if (duration <= 0.0f || l->current < 0) {
        Play(StringToHash(stateName), layer, normalizedTime);
        return;
    }
    // A cross-fade during another blend only replaces the target: current is still the state first
    // left, and the blend clock starts again.
    l->next = index;
    l->nextElapsed = static_cast<double>(normalizedTime) * l->states[static_cast<size_t>(index)].length;
    l->blendElapsed = 0.0;
    l->blendDuration = duration;
    l->playedFrame = Time::frameCount();
}

bool Animator::HasState(int layer, int stateNameHash) const {
    const Layer* l = GetLayer(layer);
    return l && FindState(*l, stateNameHash) >= 0;
}

// Normalised time isn't wrapped: 3 seconds in a 2-second state reports 1.5, looping or not. A
// negative index, as next has outside a blend, gives the zero record.
AnimatorStateInfo Animator::Info(const Layer& layer, int state, double elapsed) {
    if (state < 0) return {};
    const State& s = layer.states[static_cast<size_t>(state)];
    return {s.hash, static_cast<float>(elapsed / s.length), s.length, s.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const Layer* l = GetLayer(layer);
    return l ? Info(*l, l->current, l->elapsed) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const Layer* l = GetLayer(layer);
    return l ? Info(*l, l->next, l->nextElapsed) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    const Layer* l = GetLayer(layer);
    return l && l->next >= 0;
}

bool Animator::IsOver(int layer) const {
    const Layer* l = GetLayer(layer);
    // Exactly 1 is not yet over, and a looping state counts as over after its first round.
    return l && l->current >= 0 && !IsInTransition(layer) && GetCurrentAnimatorStateInfo(layer).normalizedTime > 1.0f;
}

// Takes at most one transition per call, and ignores zero or negative seconds, so a negative speed
// holds the layer still instead of playing it backwards.
void Animator::AdvanceLayer(Layer& l, double seconds) {
    if (l.current < 0 || seconds <= 0.0) return;
    l.elapsed += seconds;
    if (l.next >= 0) {
        l.nextElapsed += seconds;
        l.blendElapsed += seconds;
        if (l.blendElapsed >= l.blendDuration) {
            l.current = l.next;
            // The target ran during the blend and keeps that time, so it doesn't jump back when it
            // becomes current.
            l.elapsed = l.nextElapsed;
            l.next = -1;
        }
        return;
    }
    const State& state = l.states[static_cast<size_t>(l.current)];
    for (const Transition& t : l.transitions) {
        if (t.from != l.current) continue;
        double exitAt = static_cast<double>(t.exitTime) * state.length;
        if (l.elapsed < exitAt) continue;
        // Time past the exit point carries into the target, so timing doesn't depend on frame
        // length. With a length of 2 and exitTime 0.75 the exit is at 1.5; a step reaching 1.6
        // starts the target at 0.1.
        double overshoot = l.elapsed - exitAt;
        if (t.duration <= 0.0f) {
            l.current = t.to;
            l.elapsed = overshoot;
        } else {
            l.next = t.to;
            l.nextElapsed = overshoot;
            l.blendElapsed = overshoot;
            l.blendDuration = t.duration;
            // A long step may overshoot the whole blend: 0.3 seconds past the exit with a duration
            // of 0.2 lands in the target at 0.3.
            if (l.blendElapsed >= l.blendDuration) {
                l.current = l.next;
                l.elapsed = l.nextElapsed;
                l.next = -1;
            }
        }
        break;
    }
}

void Animator::Advance(float seconds) {
    const int frame = Time::frameCount();
    for (Layer& l : m_layers)
        if (l.playedFrame != frame) AdvanceLayer(l, static_cast<double>(seconds));
}

void Animator::OnAnimationFrame(float deltaTime) { Advance(deltaTime * m_speed); }

void Animator::ResetToEntry() {
    for (Layer& l : m_layers) {
        l.current = l.entry;
        l.elapsed = 0.0;
        l.next = -1;
    }
}

Animator::~Animator() { AnimationUpdater::Remove(this); }

void Animator::OnEnable() {
    // The first enable doesn't reset, so a state chosen by Play before then survives.
    if (m_hasRun && !m_keepStateOnDisable) ResetToEntry();
    m_hasRun = true;
    AnimationUpdater::Add(this);
}

void Animator::OnDisable() { AnimationUpdater::Remove(this); }

}  // namespace Engine
