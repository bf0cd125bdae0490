#pragma once
// The rewarded-video flow that panels start and then poll: one flow at a time, with a loading canvas up
// while it runs. A panel checks `PlayVideo`'s answer, waits while `m_isWatchingVideo()` holds and grants
// the reward only when its own flow ended with `m_shouldReward()`.
#include <limits>
#include <string>

#include "core/Singleton.h"
#include "data/WatchVideoSource.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class GameObject;
}

namespace Morvu {

class RewardVideoController : public Singleton<RewardVideoController> {
public:
    /// The host's reward counts once this long after the start, even while it still shows the video.
    static constexpr float kBreakEarlySeconds = 7.0f;
    /// How long the flow waits for the host to report the video as started.
    static constexpr float kStartWaitSeconds = 3.0f;
    /// How long the flow still waits for the reward once the video has ended (unscaled seconds).
    static constexpr float kRewardGraceSeconds = 0.2f;

    /// Unscaled time of the latest rewarded video; the lowest float until the first.
    static inline float s_lastTimeWatchVideoTime = std::numeric_limits<float>::lowest();

    /// Starts a flow; false when none starts: a flow is already running (its outcome belongs to its own
    /// caller) or the controller is not active.
    bool PlayVideo(std::string page, WatchVideoSource source);

    bool m_isWatchingVideo() const { return m_isWatching; }
    bool m_shouldReward() const { return m_reward; }

    /// Whole seconds of the flows since the component was enabled.
    float m_videoWatchTime = 0.0f;
    /// Shown while a flow runs.
    Engine::Ref<Engine::GameObject> m_loadingCanvas;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine PlayVideoCo(std::string page, WatchVideoSource source);
    Engine::Routine WatchVideoCo(std::string page, WatchVideoSource source);
    void ShowLoadingCanvas(bool show);

    bool m_isWatching = false;
    bool m_reward = false;
};

}  // namespace Morvu
