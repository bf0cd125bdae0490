#pragma once
// Rewarded-video availability (online, and the host has one; cached for a second per page), the play call
// and the event raised each time a video is started.
#include <string>

#include "engine/core/Event.h"

namespace Morvu {

class RewardVideoHelper {
public:
    /// Seconds for which a cached availability answer stands.
    static constexpr float kCacheSeconds = 1.0f;

    static inline float s_lastCheckHasVideoTime = 0.0f;
    static inline bool s_lastCheckHasVideoResult = false;
    static inline std::string s_lastCheckHasVideoPageName;
    /// Raised with the page each time a video is started.
    static inline Engine::Event<const std::string&> s_onClickRewardVideoEvent;

    static bool HasRewardVideo(const std::string& pageName);
    static bool HasRewardVideoInCached(const std::string& pageName);
    static void PlayRewardVideo(std::string pageName, const std::string& source);
    static bool IsPlayingVideo();
};

}  // namespace Morvu
