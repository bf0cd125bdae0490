#pragma once
// One animation set or queued on a track of a skeletal animation state.
#include <memory>
#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Event.h"

namespace Engine {

class TrackEntry {
public:
    const std::string& animationName() const { return m_name; }
    /// The animation's length in seconds (0 for an animation the skeleton does not have).
    float duration() const { return m_animation ? m_animation->duration : 0.0f; }
    const SkeletonAnimationData* animation() const { return m_animation; }
    int trackIndex() const { return m_track; }

    bool loop() const { return m_loop; }
    /// Turning looping off lets the entry finish the loop it is in.
    void setLoop(bool loop);
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Seconds played (times the time scales) since the entry became current; keeps growing through loops and
    /// past the end.
    float trackTime() const { return m_trackTime; }
    /// For a queued entry: the track time of the entry before it at which this one takes over.
    float delay() const { return m_delay; }
    /// The time within the animation that the pose shows.
    float animationTime() const;
    /// Played through to its end at least once.
    bool IsComplete() const;
    /// The entry is (or was) on its track and has been replaced, cleared or interrupted since.
    bool hasEnded() const { return m_ended; }
    /// The entry queued after this one, if any.
    const std::shared_ptr<TrackEntry>& next() const { return m_next; }

    Event<TrackEntry&> onStart;
    /// Each time the animation reaches its end (every loop when looping).
    Event<TrackEntry&> onComplete;
    /// When the entry leaves its track.
    Event<TrackEntry&> onEnd;
    Event<TrackEntry&, const SkeletonEventData&> onEvent;

private:
    friend class SkeletonAnimationState;
    std::string m_name;
    std::shared_ptr<const SkeletonData> m_data;  // keeps m_animation alive as long as the entry
    const SkeletonAnimationData* m_animation = nullptr;
    int m_track = 0;
    bool m_loop = false;
    float m_timeScale = 1.0f;
    float m_trackTime = 0.0f;
    float m_delay = 0.0f;      // queued: takes over at this track time of the entry before it
    float m_delayLeft = 0.0f;  // current: seconds before its time starts moving
    int m_completions = 0;
    int m_setFrame = -1;       // became current outside the state's update in this frame: moves from the next
    bool m_started = false;
    bool m_ended = false;
    std::shared_ptr<TrackEntry> m_next;
};

}  // namespace Engine
