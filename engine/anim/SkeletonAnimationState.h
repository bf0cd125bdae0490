#pragma once
// The tracks of a skeletal animation: each plays one entry at a time and holds a queue of entries to follow.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Event.h"

namespace Engine {

class Skeleton;

/// Entries set or queued on an empty track become current at once but start moving on the next update of a
/// later frame. A queued entry takes over when the entry before it reaches the queued entry's delay: with a
/// delay above 0, that much of its track time; with 0 or less, its end (its next loop's end when looping)
/// plus the delay. An entry taking over carries the time the one before overran, so queues end on time.
class SkeletonAnimationState {
public:
    static constexpr int kMaxTracks = 8;

    explicit SkeletonAnimationState(std::shared_ptr<const SkeletonData> data);

    /// Plays `name` on `track` now, ending the current entry and dropping the queue. An animation the
    /// skeleton does not have is logged and played as an empty entry that completes at once.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    /// Queues `name` after the last entry of `track` (see the class note for `delay`).
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    /// Multiplies every track's time.
    float timeScale = 1.0f;

    /// Moves every track on by `delta` seconds (times the time scales), raising the entries' events.
    void Update(float delta);
    /// Poses `skeleton` from track 0's current entry.
    void Apply(Skeleton& skeleton) const;

    // Raised for every entry, after the entry's own event.
    Event<TrackEntry&> onStart;
    Event<TrackEntry&> onComplete;
    Event<TrackEntry&> onEnd;
    Event<TrackEntry&, const SkeletonEventData&> onEvent;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
    };
    Track* TrackAt(int track, bool create);
    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop);
    void Start(TrackEntry& entry);
    void End(TrackEntry& entry);
    /// Moves the current entry of `track` on by `seconds`, handing over to queued entries as they come due.
    void Advance(Track& track, float seconds);
    // Both return false once a handler has put another entry on the track.
    bool RaiseEvents(Track& track, TrackEntry& entry, float from, float to);
    bool RaiseCompletions(Track& track, TrackEntry& entry);

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Track> m_tracks;
};

}  // namespace Engine
