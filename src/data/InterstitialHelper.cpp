/*
 * Decides whether an interstitial may be shown, and shows it. The check tests the time since the
 * last rewarded video and the connection before it asks the platform. The show path repeats that
 * check before it counts, tracks and hands over to the platform, so a refused page leaves the
 * counter unchanged.
 */
#include "data/InterstitialHelper.h"

#include "core/PlatformSupport.h"
#include "data/AdRemoveHelper.h"
#include "data/AdjustTracker.h"
#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "data/NetworkHelper.h"
#include "data/RewardVideoController.h"
#include "engine/core/Time.h"

namespace Morvu {

bool InterstitialHelper::HasInterstitial(const std::string& pageName) {
    // Before any rewarded video the last time is the lowest float, so the difference is huge, not negative.
    const double sinceVideo = static_cast<double>(Engine::Time::unscaledTime()) -
                              static_cast<double>(RewardVideoController::s_lastTimeWatchVideoTime);
    // A video watched 59 seconds ago still blocks; one watched 60 seconds ago does not.
    if (sinceVideo < kSecondsAfterRewardVideo || !NetworkHelper::HasInternet()) return false;
    return PlatformSupport::Instance().HasInterstitial(pageName);
}

void InterstitialHelper::ShowInterstitial(const std::string& pageName) {
    if (AdRemoveHelper::s_isAdRemoved || !HasInterstitial(pageName)) return;
    DataSave2& save = GameResourceHelper::GetPlayerDataSave();
    // A missing count reads as 0, so the first one is stored and tracked as 1.
    const int count = save.GetValue(s_watchInterstitialCount, 0) + 1;
    save.SetValue(s_watchInterstitialCount, count);
    AdjustTracker& tracker = AdjustTracker::Instance();
    tracker.TrackWatchInterstitial(count);
    tracker.TrackWatchInterstitialToday();
    tracker.TrackWatchInterstitialEveryTime();
    PlatformSupport::Instance().ShowInterstitial(pageName);
}

}  // namespace Morvu
