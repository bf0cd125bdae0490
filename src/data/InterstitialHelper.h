#pragma once
// Interstitials: none for a minute after a rewarded video, none offline, none once ads are removed; each
// one shown is counted for the day and reported to the attribution tracker.
#include <string>

namespace Morvu {

class InterstitialHelper {
public:
    /// The player's key-value store key of today's interstitial count.
    static constexpr const char* s_watchInterstitialCount = "watchInterstitialCount";
    /// Unscaled seconds after a rewarded video during which no interstitial is offered.
    static constexpr float kSecondsAfterRewardVideo = 60.0f;

    static bool HasInterstitial(const std::string& pageName);
    static void ShowInterstitial(const std::string& pageName);
};

}  // namespace Morvu
