/*
 * Plays animation entries on up to kMaxTracks tracks and reports their progress through events.
 * Update passes each running track to Advance, which starts the entry, uses up its delay, moves
 * its time, raises timed events and completions, then hands over to queued entries that are due.
 * Handlers run in the middle of this and may replace or clear the entry, so the code compares the
 * track's current entry with the one in hand after calling them, and stops when they differ. Apply
 * reads track 0 alone; the other tracks raise events without touching the pose.
 */
#include "engine/anim/SkeletonAnimationState.h"

#include <cmath>
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
// Times closer than this to an event, an end or a hand-over count as reached, so float frame steps land on
// the authored times.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

SkeletonAnimationState::SkeletonAnimationState(std::shared_ptr<const SkeletonData> data)
    : m_data(data ? std::move(data) : std::make_shared<SkeletonData>()) {
    m_tracks.reserve(kMaxTracks);  // handlers may open tracks while the tracks are walked
}

SkeletonAnimationState::Track* SkeletonAnimationState::TrackAt(int track, bool create) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Error("Skeleton '" + m_data->name + "': track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    if (static_cast<int>(m_tracks.size()) <= track) {
        if (!create) return nullptr;
        // Indexes stop below kMaxTracks, the capacity reserved in the constructor, so this growth
        // never reallocates and Track references held further up the call stack stay valid.
        m_tracks.resize(static_cast<size_t>(track) + 1);
    }
    return &m_tracks[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::MakeEntry(int track, std::string_view name, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    entry->m_name = std::string(name);
    entry->m_data = m_data;
    entry->m_animation = m_data->FindAnimation(name);
    if (!entry->m_animation)
        Log::Error("Skeleton '" + m_data->name + "': animation not found: " + std::string(name));
    entry->m_track = track;
    entry->m_loop = loop;
    // Update skips an entry whose mark equals the running frame, so one set now starts moving in a
    // later frame.
    entry->m_setFrame = Time::frameCount();
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    Track* t = TrackAt(track, true);
    auto entry = MakeEntry(track, name, loop);
    if (!t) {
        // The caller still gets an entry rather than null; it is marked ended and no onEnd is
        // raised for it.
        entry->m_ended = true;
        return entry;
    }
    ClearTrack(track);
    t->current = entry;
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                                 float delay) {
    Track* t = TrackAt(track, true);
    auto entry = MakeEntry(track, name, loop);
    if (!t) {
        entry->m_ended = true;
        return entry;
    }
    if (!t->current) {
        // With nothing to follow, the delay becomes a countdown in seconds that Advance uses up; a
        // negative one counts as 0.
        entry->m_delayLeft = delay > 0.0f ? delay : 0.0f;
        t->current = entry;
        return entry;
    }
    TrackEntry* last = t->current.get();
    while (last->m_next) last = last->m_next.get();
    if (delay <= 0.0f) {
        const float d = last->duration();
        float end = d;
        // The end of the loop being played. With length 2 and track time 4.5, floor(2.25) + 1 = 3
        // loops give 6, and a delay of -0.5 then makes 5.5. At track time 4 the second loop counts
        // as done, so the result is also 6.
        if (last->m_loop && d > 0.0f) end = (std::floor((last->m_trackTime + kTimeEpsilon) / d) + 1.0f) * d;
        entry->m_delay = std::max(0.0f, end + delay);
    } else {
        entry->m_delay = delay;
    }
    last->m_next = entry;
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(m_tracks.size())) return nullptr;
    return m_tracks[static_cast<size_t>(track)].current;
}

void SkeletonAnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(m_tracks.size())) return;
    Track& t = m_tracks[static_cast<size_t>(track)];
    // Emptying the track first means onEnd handlers find it free, while the local pointer keeps
    // the entry alive until they return.
    std::shared_ptr<TrackEntry> current = std::move(t.current);
    if (!current) return;
    // Queued entries never played, so they are marked ended without raising onEnd.
    for (TrackEntry* queued = current->m_next.get(); queued; queued = queued->m_next.get()) queued->m_ended = true;
    current->m_next.reset();
    End(*current);
}

void SkeletonAnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(m_tracks.size()); ++i) ClearTrack(i);
}

void SkeletonAnimationState::Start(TrackEntry& entry) {
    // Set before the handlers run, so the entry already counts as started if one of them looks at
    // the state again.
    entry.m_started = true;
    entry.onStart.Invoke(entry);
    onStart.Invoke(entry);
}

void SkeletonAnimationState::End(TrackEntry& entry) {
    // Makes a second call harmless: onEnd is raised at most once per entry.
    if (entry.m_ended) return;
    entry.m_ended = true;
    entry.onEnd.Invoke(entry);
    onEnd.Invoke(entry);
}

void SkeletonAnimationState::Update(float delta) {
    const int frame = Time::frameCount();
    // The size is read again on each pass because a handler may open a track. An entry it sets
    // there carries this frame's mark and is skipped.
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        Track& track = m_tracks[i];
        if (!track.current || track.current->m_setFrame == frame) continue;
        Advance(track, delta * timeScale);
    }
}

void SkeletonAnimationState::Advance(Track& track, float seconds) {
    // A shared copy, so the entry outlives a handler that clears the track.
    std::shared_ptr<TrackEntry> entry = track.current;
    const bool fromStart = !entry->m_started;
    if (fromStart) {
        Start(*entry);
        if (track.current != entry) return;
    }
    float step = seconds;
    if (entry->m_delayLeft > 0.0f) {
        entry->m_delayLeft -= seconds;
        if (entry->m_delayLeft > kTimeEpsilon) return;
        // What is left of the step after the delay ran out moves the entry: 0.3 s left and a step
        // of 0.5 s give 0.2 s of play. The entry's own time scale does not affect the countdown.
        step = std::max(0.0f, -entry->m_delayLeft);
        entry->m_delayLeft = 0.0f;
    }
    const float from = entry->m_trackTime;
    entry->m_trackTime = from + step * entry->m_timeScale;
    if (!RaiseEvents(track, *entry, fromStart ? -kTimeEpsilon * 2.0f : from, entry->m_trackTime)) return;
    if (!RaiseCompletions(track, *entry)) return;

    // Hand over to queued entries whose time has come, carrying the time overrun.
    while (entry->m_next && entry->m_trackTime + kTimeEpsilon >= entry->m_next->m_delay) {
        std::shared_ptr<TrackEntry> next = entry->m_next;
        const float overrun = std::max(0.0f, entry->m_trackTime - next->m_delay);
        // Track time is turned back into seconds with the old entry's scale, then scaled by the
        // new one below. An overrun of 0.3 at scale 1.5 is 0.2 s, which puts a follower with scale
        // 2 at 0.4. A scale of 0 would divide by zero, so it carries nothing.
        const float overrunSeconds = entry->m_timeScale > 0.0f ? overrun / entry->m_timeScale : 0.0f;
        entry->m_next.reset();
        track.current = next;
        // Drops the mark from the frame in which the entry was queued, as it now moves within this
        // update.
        next->m_setFrame = -1;
        End(*entry);
        if (track.current != next) return;
        Start(*next);
        if (track.current != next) return;
        entry = next;
        entry->m_trackTime = overrunSeconds * entry->m_timeScale;
        // The lower bound lies two epsilons below zero so that an event at time 0 passes the
        // strict comparison in RaiseEvents.
        if (!RaiseEvents(track, *entry, -kTimeEpsilon * 2.0f, entry->m_trackTime)) return;
        if (!RaiseCompletions(track, *entry)) return;
    }
}

bool SkeletonAnimationState::RaiseEvents(Track& track, TrackEntry& entry, float from, float to) {
    const SkeletonAnimationData* a = entry.m_animation;
    if (!a || a->events.empty() || to <= from) return true;
    const float d = a->duration;
    auto raiseWithin = [&](float lo, float hi) {
        for (const SkeletonEventData& e : a->events) {
            // The window excludes lo and includes hi, both shifted by the epsilon. An event at 1.0
            // is raised by the step 0.9 to 1.0 and not again by the step that starts at 1.0.
            if (e.time <= lo + kTimeEpsilon || e.time > hi + kTimeEpsilon) continue;
            entry.onEvent.Invoke(entry, e);
            onEvent.Invoke(entry, e);
            if (track.current.get() != &entry) return false;
        }
        return true;
    };
    if (!entry.m_loop || d <= 0.0f) {
        if (from > d + kTimeEpsilon) return true;
        // Capped at the duration, so events authored beyond it are not raised.
        return raiseWithin(from, std::min(to, d));
    }
    // Splits the step at loop boundaries. With length 1, a step from 0.8 to 2.3 covers loops 0 to
    // 2: the rest of loop 0 after 0.8, all of loop 1, and loop 2 up to 0.3.
    const long long first = static_cast<long long>(std::floor((std::max(0.0f, from) + kTimeEpsilon) / d));
    const long long last = static_cast<long long>(std::floor((to + kTimeEpsilon) / d));
    for (long long k = first; k <= last; ++k) {
        const float start = static_cast<float>(k) * d;
        // A later loop starts below its first moment, so events at time 0 come round again.
        const float lo = k == first ? from - start : -kTimeEpsilon * 2.0f;
        const float hi = std::min(to, start + d) - start;
        if (!raiseWithin(lo, hi)) return false;
    }
    return true;
}

bool SkeletonAnimationState::RaiseCompletions(Track& track, TrackEntry& entry) {
    const float d = entry.duration();
    int count;
    // An entry without length completes once, even when looping, which also avoids dividing by
    // zero.
    if (d <= 0.0f) count = 1;
    else if (entry.m_loop) count = static_cast<int>(std::floor((entry.m_trackTime + kTimeEpsilon) / d));
    else count = entry.m_trackTime + kTimeEpsilon >= d ? 1 : 0;
    // Catches up one completion at a time, so a long step over two loop ends raises two. The
    // counter rises before the handlers run, so none is counted twice.
    while (entry.m_completions < count) {
        ++entry.m_completions;
        entry.onComplete.Invoke(entry);
        onComplete.Invoke(entry);
        if (track.current.get() != &entry) return false;
    }
    return true;
}

void SkeletonAnimationState::Apply(Skeleton& skeleton) const {
    // With nothing on track 0 the skeleton is left in the pose it has.
    if (m_tracks.empty() || !m_tracks[0].current) return;
    const TrackEntry& entry = *m_tracks[0].current;
    skeleton.SetPose(entry.animation(), entry.animationTime());
}

}  // namespace Engine
