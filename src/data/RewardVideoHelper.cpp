/*
 * Answers whether a rewarded video is available and forwards play requests to the host. A fresh
 * query stores its page, time and answer in statics, which the cached query reuses while page and
 * age fit. Starting a video notifies the tracker, drops the stored answer and raises the click
 * event, all before the host is called.
 */
#include "data/RewardVideoHelper.h"

#include "core/PlatformSupport.h"
#include "data/AdjustTracker.h"
#include "data/NetworkHelper.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Runtime.h"

namespace Morvu {
namespace {
const bool s_resetsOnShutdown = [] {
    Engine::Runtime::ShutdownEvent().Add([] {
        RewardVideoHelper::s_lastCheckHasVideoTime = 0.0f;
        RewardVideoHelper::s_lastCheckHasVideoResult = false;
        RewardVideoHelper::s_lastCheckHasVideoPageName.clear();
        RewardVideoHelper::s_onClickRewardVideoEvent.Clear();
    });
    return true;
}();
}  // namespace

bool RewardVideoHelper::HasRewardVideo(const std::string& pageName) {
    s_lastCheckHasVideoPageName = pageName;
    s_lastCheckHasVideoTime = Engine::Time::unscaledTime();
    s_lastCheckHasVideoResult = NetworkHelper::HasInternet() && PlatformSupport::Instance().HasRewardVideo(pageName);
    // In the editor the answer is true whatever the network and the host say.
    if (Engine::Application::platform() == Engine::PlatformProfile::Editor) s_lastCheckHasVideoResult = true;
    return s_lastCheckHasVideoResult;
}

bool RewardVideoHelper::HasRewardVideoInCached(const std::string& pageName) {
    // There is a single cache slot, so queries that alternate between two pages miss it each time.
    if (pageName != s_lastCheckHasVideoPageName ||
        Engine::Time::unscaledTime() - s_lastCheckHasVideoTime > kCacheSeconds)
        return HasRewardVideo(pageName);
    return s_lastCheckHasVideoResult;
}

void RewardVideoHelper::PlayRewardVideo(std::string pageName, const std::string& source) {
    AdjustTracker::Instance().TrackWatchVideoEveryTime();
    AdjustTracker::Instance().TrackWatchVideoToday();
    // Time 0 makes the stored answer look old: at 30 seconds its age is 30, above the limit of 1,
    // so the next cached query asks again.
    s_lastCheckHasVideoResult = false;
    s_lastCheckHasVideoTime = 0.0f;
    if (pageName.empty()) pageName = std::string(PlatformSupport::s_defaultPageName);
    s_onClickRewardVideoEvent.Invoke(pageName);
    PlatformSupport::Instance().PlayRewardVideo(pageName, source);
}

bool RewardVideoHelper::IsPlayingVideo() { return PlatformSupport::Instance().IsPlayingVideo(); }

}  // namespace Morvu
