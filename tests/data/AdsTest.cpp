/*
 * Tests the rewarded-video, interstitial, banner and ad-removal code, first against a recording
 * host whose answers are plain fields, then against the desktop platform with its own video
 * overlay. A test sets what the host reports, starts a controller or helper, runs frames, and
 * reads back the state, the calls the host received and the attribution tokens. Waits are counted
 * in frames of one sixtieth of a second. The time of the last rewarded video and the ad-removed
 * flag are static, so an earlier step in a test decides what a later one may do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DesktopPlatformSupport.h"
#include "data/AdBannerController.h"
#include "data/AdRemoveHelper.h"
#include "data/AppResource.h"
#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "data/IapLoadingView.h"
#include "data/InterstitialHelper.h"
#include "data/NetworkHelper.h"
#include "data/RewardVideoController.h"
#include "data/RewardVideoHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "StoreTestFixture.h"

namespace Morvu {
namespace {

// The flow shows its end through m_isWatchingVideo(), so the helpers poll that after every frame
// instead of waiting a fixed time.
class AdsTest : public Testing::StoreTest {
protected:
    RewardVideoController* CreateController() {
        // The loading canvas is assigned before Frame(), so it is in place when the controller
        // runs its first frame.
        auto* controller = Engine::GameObject::Create("RewardVideo")->AddComponent<RewardVideoController>();
        controller->m_loadingCanvas = Engine::GameObject::Create("Loading");
        Frame();
        return controller;
    }
    /// Plays a flow to its end; the number of frames it took.
    int PlayToEnd(RewardVideoController& controller, WatchVideoSource source = WatchVideoSource::Revive) {
        // PlayVideo() must accept the call here, even where no video can be shown: such a flow is
        // accepted and then ends unrewarded. The limit of 2000 frames, about 33 s, keeps a flow
        // that never ends from hanging the test.
        EXPECT_TRUE(controller.PlayVideo("", source));
        int frames = 0;
        while (controller.m_isWatchingVideo() && frames < 2000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    /// Frames until the running flow ends.
    static int PlayToEndFrom(RewardVideoController& controller) {
        // For tests that call PlayVideo() themselves, because they check or change something
        // between the start and the end. Frames run before this call are not in the count.
        int frames = 0;
        while (controller.m_isWatchingVideo() && frames < 2000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // Counts what reached the host, so a call the controller turned down does not show up here.
    int PlayCalls() const { return static_cast<int>(HostArguments("PlayRewardVideo").size()); }
};

// ---- The rewarded-video flow ----

TEST_F(AdsTest, ARewardedVideoPaysAndIsReported) {
    RewardVideoController* controller = CreateController();
    Engine::LogCapture log;
    std::vector<std::string> clicks;
    RewardVideoHelper::s_onClickRewardVideoEvent.Add([&](const std::string& page) { clicks.push_back(page); });
    EXPECT_TRUE(controller->PlayVideo("", WatchVideoSource::Revive));
    EXPECT_TRUE(controller->m_loadingCanvas->activeSelf());
    PlayToEndFrom(*controller);
    EXPECT_TRUE(controller->m_shouldReward());
    EXPECT_FALSE(controller->m_loadingCanvas->activeSelf());
    // The empty page given to PlayVideo() reaches the host as "main", and so does the click event
    // below. The source is passed on by its name.
    EXPECT_EQ(HostArguments("PlayRewardVideo"), (std::vector<std::string>{"main,Revive"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"main"}));
    // Exact equality holds because the helper stops with the frame in which the flow ends, so the
    // clock has not moved since.
    EXPECT_EQ(RewardVideoController::s_lastTimeWatchVideoTime, Engine::Time::unscaledTime());
    EXPECT_EQ(Attribution(), (std::vector<std::string>{"watchVideoEveryTime", "watchVideoToday"}));
    EXPECT_TRUE(log.Contains("isReward:True, watch time=0"));
}

// Checks how long a flow lasts for three host behaviours, as a range of frames, so that a frame
// more or less at a state change does not matter.
TEST_F(AdsTest, TheFlowWaitsAsLongAsTheHostShowsTheVideo) {
    struct Case {
        const char* name;
        bool playing;        // the host reports the video as showing
        bool rewardAtStart;  // and its reward from the first frame on
        int minFrames, maxFrames;
    };
    // At 60 frames a second the second case takes 180 + 12 = 192 to 200 frames, and the third 420
    // to 426.
    const std::vector<Case> cases{
        // Rewarded at once: the start wait ends at once; nothing plays, no grace needed.
        {"rewarded at once", false, true, 3, 6},
        // Never playing, never rewarded: the 3-s start wait and the 0.2-s grace.
        {"nothing happens", false, false, 3 * 60 + 12, 3 * 60 + 20},
        // Playing and rewarded from the start: the reward counts after 7 s.
        {"playing and rewarded", true, true, 7 * 60, 7 * 60 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host->m_isPlayingVideo = c.playing;
        m_host->m_isVideoReward = c.rewardAtStart;
        // The controller made for the first case is still registered as the instance in the later
        // ones, so it is used again rather than created twice.
        RewardVideoController* controller = RewardVideoController::Instance() ? RewardVideoController::Instance()
                                                                              : CreateController();
        // The flow has to start with no video showing. The case's own value is set only after two
        // frames, as if the host had needed that long to open the video.
        m_host->m_isPlayingVideo = false;  // none playing when the flow looks
        EXPECT_TRUE(controller->PlayVideo("shop", WatchVideoSource::LivesShop));
        Frame(2);
        m_host->m_isPlayingVideo = c.playing;
        // The two frames run by hand above belong to the flow, so they are added to the count.
        const int frames = 2 + PlayToEndFrom(*controller);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(controller->m_shouldReward(), c.rewardAtStart);
    }
}

// The video shows for ten seconds without a reward, longer than the 7 s after which a rewarded one
// counts, and the flow still waits for the host to stop showing it.
TEST_F(AdsTest, AVideoThatEndsUnrewardedPaysNothing) {
    RewardVideoController* controller = CreateController();
    m_host->m_isVideoReward = false;
    m_host->m_isPlayingVideo = false;
    controller->PlayVideo("", WatchVideoSource::Win);
    Frame(3);
    m_host->m_isPlayingVideo = true;
    RunFor(10.0f);
    EXPECT_TRUE(controller->m_isWatchingVideo()) << "the host still shows it";
    m_host->m_isPlayingVideo = false;
    // Half a second covers the 0.2-s grace that follows the end of the video, in which a late
    // reward could still arrive.
    RunFor(0.5f);
    EXPECT_FALSE(controller->m_isWatchingVideo());
    EXPECT_FALSE(controller->m_shouldReward());
    // The lowest float means that no rewarded video was watched yet, so an unrewarded one must
    // leave it alone. Otherwise it would start the minute without interstitials.
    EXPECT_EQ(RewardVideoController::s_lastTimeWatchVideoTime, std::numeric_limits<float>::lowest());
}

// The second call returns false and does not disturb the first flow: the host is asked to play
// once.
TEST_F(AdsTest, ASecondPlayVideoWhileOneRunsIsIgnored) {
    RewardVideoController* controller = CreateController();
    ASSERT_TRUE(controller->PlayVideo("", WatchVideoSource::Revive));
    EXPECT_FALSE(controller->PlayVideo("", WatchVideoSource::Win));
    PlayToEndFrom(*controller);
    EXPECT_EQ(PlayCalls(), 1);
}

TEST_F(AdsTest, WithoutAVideoTheFlowEndsAtOnceUnrewarded) {
    RewardVideoController* controller = CreateController();
    // A rewarded flow comes first, so that m_shouldReward() is true and the checks below prove
    // that a new flow clears it.
    PlayToEnd(*controller);
    ASSERT_TRUE(controller->m_shouldReward());
    for (bool offline : {false, true}) {
        // One variable drives both cases: first the network is there but the host has no video,
        // then the host has a video but the network is gone. Each cause alone must end the flow
        // within a frame.
        m_host->m_hasRewardVideo = offline;
        NetworkHelper::SetReachability(offline ? NetworkHelper::Reachability::NotReachable
                                               : NetworkHelper::Reachability::ReachableViaLocalAreaNetwork);
        EXPECT_LE(PlayToEnd(*controller), 1);
        EXPECT_FALSE(controller->m_shouldReward());
    }
    // The one call comes from the rewarded flow at the top. Neither of the flows without a video
    // got as far as the host.
    EXPECT_EQ(PlayCalls(), 1);
}

TEST_F(AdsTest, ARefusedOrUnfinishedFlowLeavesNoRewardBehind) {
    RewardVideoController* controller = CreateController();
    PlayToEnd(*controller);
    ASSERT_TRUE(controller->m_shouldReward());

    // Refused: the controller's object is inactive, so no flow can start.
    controller->gameObject()->SetActive(false);
    // Switching the object off and on again must leave the controller able to run and reward
    // another flow, which also sets up a reward for the refused call to clear.
    controller->gameObject()->SetActive(true);
    PlayToEnd(*controller);
    ASSERT_TRUE(controller->m_shouldReward());
    controller->gameObject()->SetActive(false);
    EXPECT_FALSE(controller->PlayVideo("", WatchVideoSource::Win));
    EXPECT_FALSE(controller->m_shouldReward());

    // Unfinished: the flow is cut off while the host still shows the video.
    controller->gameObject()->SetActive(true);
    // Earns a reward once more, so that the false at the end cannot be left over from the refused
    // call.
    PlayToEnd(*controller);
    ASSERT_TRUE(controller->m_shouldReward());
    m_host->m_isPlayingVideo = false;
    ASSERT_TRUE(controller->PlayVideo("", WatchVideoSource::Win));
    Frame(3);
    m_host->m_isPlayingVideo = true;
    Frame(30);
    // Deactivating the object ends the flow in the middle of the video. The controller must then
    // report neither a running flow nor the reward of the flow before it.
    controller->gameObject()->SetActive(false);
    EXPECT_FALSE(controller->m_isWatchingVideo());
    EXPECT_FALSE(controller->m_shouldReward());
}

TEST_F(AdsTest, TheCachedAvailabilityIsAskedAgainForAnotherPageOrAfterASecond) {
    // The call list is compared as a whole at the end, so it starts empty here.
    m_host->m_calls.clear();
    EXPECT_TRUE(RewardVideoHelper::HasRewardVideoInCached("shop"));
    m_host->m_hasRewardVideo = false;
    // The host's answer has changed, but the same page within a second still gets the cached one.
    // Another page, asked next, gets a fresh answer.
    EXPECT_TRUE(RewardVideoHelper::HasRewardVideoInCached("shop"));
    EXPECT_FALSE(RewardVideoHelper::HasRewardVideoInCached("win"));
    m_host->m_hasRewardVideo = true;
    EXPECT_FALSE(RewardVideoHelper::HasRewardVideoInCached("win"));
    RunFor(1.1f);
    EXPECT_TRUE(RewardVideoHelper::HasRewardVideoInCached("win"));
    // Five questions led to three calls: the first for "shop", the first for "win", and "win"
    // again once 1.1 s had passed.
    EXPECT_EQ(HostArguments("HasRewardVideo"), (std::vector<std::string>{"shop", "win", "win"}));
}

// ---- Interstitials ----

TEST_F(AdsTest, NoInterstitialForAMinuteAfterARewardedVideo) {
    EXPECT_TRUE(InterstitialHelper::HasInterstitial("success")) << "allowed before any rewarded video";
    RewardVideoController* controller = CreateController();
    PlayToEnd(*controller);
    EXPECT_FALSE(InterstitialHelper::HasInterstitial("success"));
    // Checks both sides of the limit: 59 s after the video is too early, and 1.1 s more makes 60.1
    // s, which is enough.
    RunFor(59.0f);
    EXPECT_FALSE(InterstitialHelper::HasInterstitial("success"));
    RunFor(1.1f);
    EXPECT_TRUE(InterstitialHelper::HasInterstitial("success"));
    // The minute is over by now, so only the missing network can explain the refusal.
    NetworkHelper::SetReachability(NetworkHelper::Reachability::NotReachable);
    EXPECT_FALSE(InterstitialHelper::HasInterstitial("success"));
}

// Two shown interstitials raise the saved count to 2. Later attempts, with ads removed or none
// available, must leave both the count and the host's calls as they are.
TEST_F(AdsTest, EachInterstitialShownIsCountedForTheDayAndReported) {
    InterstitialHelper::ShowInterstitial("fail");
    InterstitialHelper::ShowInterstitial("pause");
    EXPECT_EQ(GameResourceHelper::GetPlayerDataSave().GetValue("watchInterstitialCount", 0), 2);
    EXPECT_EQ(HostArguments("ShowInterstitial"), (std::vector<std::string>{"fail", "pause"}));
    // The numbered token follows the count, 1 and then 2. The "Today" token goes out with the
    // first interstitial only, the "EveryTime" token with both.
    EXPECT_EQ(Attribution(), (std::vector<std::string>{"watchInterstitialAD_1", "watchInterstitialToday",
                                                       "watchInterstitialEveryTime", "watchInterstitialAD_2",
                                                       "watchInterstitialEveryTime"}));
    AdRemoveHelper::RemoveAd();
    InterstitialHelper::ShowInterstitial("fail");
    EXPECT_EQ(GameResourceHelper::GetPlayerDataSave().GetValue("watchInterstitialCount", 0), 2);
    m_host->m_hasInterstitial = false;
    // The flag is taken back so that the missing interstitial is the only thing that stops the
    // last call.
    AdRemoveHelper::s_isAdRemoved = false;
    InterstitialHelper::ShowInterstitial("fail");
    EXPECT_EQ(HostArguments("ShowInterstitial").size(), 2u);
}

// ---- Banner ----

class BannerTest : public AdsTest {
protected:
    AdBannerController* Create() {
        auto* banner = Engine::GameObject::Create("Banner")->AddComponent<AdBannerController>();
        // Without these frames the controller's own start hold would add to the holds the tests
        // count. Clearing the calls afterwards leaves just those a test causes.
        Frame(6);  // the hold after start
        m_host->m_calls.clear();
        return banner;
    }
    std::vector<std::string> BannerCalls() const {
        std::vector<std::string> calls;
        // Keeps the order of the calls, which shows whether a banner was hidden before the next
        // one was shown.
        for (const auto& call : m_host->m_calls)
            if (call.find("Banner") != std::string::npos) calls.push_back(call);
        return calls;
    }
    // Only the addresses count: they identify two requesters to the controller. The values are not
    // used.
    int a = 0, b = 0;
};

// Follows the banner through two requesters. A request is held for two frames and acted on in the
// third, and a banner already showing is hidden one frame before its replacement appears.
TEST_F(BannerTest, TheBannerFollowsTheLastRequestAfterItsHolds) {
    AdBannerController* banner = Create();
    banner->RequestShow(&a, false);
    Frame(2);
    EXPECT_TRUE(BannerCalls().empty()) << "two frames held";
    Frame();
    EXPECT_EQ(BannerCalls(), (std::vector<std::string>{"HasBanner()", "ShowBanner(false)"}));
    m_host->m_calls.clear();

    banner->RequestShow(&a, false);
    Frame(5);
    EXPECT_TRUE(BannerCalls().empty()) << "the sole requester asking again changes nothing";

    banner->RequestShow(&a, true);
    Frame(2);
    EXPECT_TRUE(BannerCalls().empty());
    Frame();
    EXPECT_EQ(BannerCalls(), (std::vector<std::string>{"HideBanner()"}));
    Frame();
    EXPECT_EQ(BannerCalls(), (std::vector<std::string>{"HideBanner()", "HasBanner()", "ShowBanner(true)"}));
    m_host->m_calls.clear();

    // The newer request wins over a's, which is remembered: once b withdraws, the banner goes back
    // to a's ShowBanner(true).
    banner->RequestShow(&b, false);
    Frame(5);
    EXPECT_EQ(BannerCalls(), (std::vector<std::string>{"HideBanner()", "HasBanner()", "ShowBanner(false)"}));
    m_host->m_calls.clear();

    banner->RequestHide(&b);
    // A withdrawal is held longer than a request, six frames instead of two, so the eight frames
    // below cover the hold, the hiding and the new show.
    EXPECT_EQ(banner->m_forceDontCheckInFrame, 6);
    Frame(8);
    EXPECT_EQ(BannerCalls(), (std::vector<std::string>{"HideBanner()", "HasBanner()", "ShowBanner(true)"}))
        << "back to a's request";
    m_host->m_calls.clear();

    int stranger = 0;
    banner->RequestHide(&stranger);
    // The counter ran down to 0 in the frames before. Someone who never asked for a banner must
    // not start a new hold.
    EXPECT_EQ(banner->m_forceDontCheckInFrame, 0);
    // With a gone no requester is left, so the banner is hidden and nothing replaces it.
    banner->RequestHide(&a);
    Frame(7);
    EXPECT_EQ(BannerCalls(), (std::vector<std::string>{"HideBanner()"}));
    EXPECT_EQ(banner->m_state, AdBannerController::State::Hide);
}

TEST_F(BannerTest, AnUnavailableBannerIsAskedForEveryFiveSeconds) {
    AdBannerController* banner = Create();
    m_host->m_hasBanner = false;
    banner->RequestShow(&a, true);
    RunFor(12.0f);
    // Twelve seconds hold three questions: one soon after the request and one after each further
    // five seconds.
    EXPECT_EQ(m_host->CallCount("HasBanner()"), 3);
    EXPECT_EQ(banner->m_state, AdBannerController::State::WaitForAvailable);
    NetworkHelper::SetReachability(NetworkHelper::Reachability::NotReachable);
    m_host->m_hasBanner = true;
    RunFor(5.0f);
    EXPECT_EQ(banner->m_state, AdBannerController::State::WaitForAvailable) << "offline";
    NetworkHelper::SetReachability(NetworkHelper::Reachability::ReachableViaLocalAreaNetwork);
    // Five seconds cover one whole interval, so the next question falls within this run whatever
    // the phase.
    RunFor(5.0f);
    EXPECT_EQ(banner->m_state, AdBannerController::State::Show);
}

// The purchase view and ad removal both hide the banner within one frame, without the hold of a
// request. The request itself stays in force, so the banner returns when the view closes.
TEST_F(BannerTest, NoBannerWhileThePurchaseViewIsUpOrOnceAdsAreRemoved) {
    AdBannerController* banner = Create();
    auto* resource = Engine::GameObject::Create("AppResource")->AddComponent<AppResource>();
    resource->m_iapLoadingView = IapLoadingView::Create(nullptr);
    banner->RequestShow(&a, true);
    Frame(3);
    ASSERT_EQ(banner->m_state, AdBannerController::State::Show);
    resource->m_iapLoadingView->Show();
    Frame();
    EXPECT_EQ(banner->m_state, AdBannerController::State::Hide);
    resource->m_iapLoadingView->Hide();
    // Thirty frames leave room for the holds before the banner is shown again.
    Frame(30);
    EXPECT_EQ(banner->m_state, AdBannerController::State::Show);
    AdRemoveHelper::RemoveAd();
    Frame();
    EXPECT_EQ(banner->m_state, AdBannerController::State::Hide);
    EXPECT_EQ(BannerCalls().back(), "HideBanner()");
}

TEST_F(AdsTest, AdRemovalIsReadFromTheHostAndSetByRemoveAd) {
    m_host->m_isAdRemoved = true;
    AdRemoveHelper::UpdateAdIsRemoved();
    EXPECT_TRUE(AdRemoveHelper::IsAdRemoved());
    m_host->m_isAdRemoved = false;
    // The host's answer and the helper's static flag are both reset, so the true below can only
    // come from RemoveAd().
    AdRemoveHelper::s_isAdRemoved = false;
    AdRemoveHelper::RemoveAd();
    EXPECT_TRUE(AdRemoveHelper::IsAdRemoved());
    EXPECT_TRUE(m_host->CalledWith("RemoveAd()"));
}

// ---- The desktop ad network ----

class DesktopAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        auto desktop = std::make_unique<DesktopPlatformSupport>();
        // The platform owns the object after the move, so the plain pointer is taken first. From
        // here on calls go to the desktop platform and not to m_host.
        m_desktop = desktop.get();
        PlatformSupport::SetPlatform(std::move(desktop));
        // A short video keeps the tests quick, and the countdown texts they expect depend on this
        // value.
        m_desktop->m_videoSeconds = 2.0f;
    }
    DesktopPlatformSupport* m_desktop = nullptr;
};

TEST_F(DesktopAdsTest, TheVideoCountsDownInTheWindowAndRewardsAtItsEnd) {
    RewardVideoController* controller = CreateController();
    ASSERT_TRUE(controller->PlayVideo("", WatchVideoSource::Win));
    Frame(2);
    DesktopVideoOverlay* video = m_desktop->playingVideo();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(m_desktop->IsPlayingVideo());
    auto* text = video->gameObject()->GetComponentInChildren<Engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().find("reward in 2 s"), std::string::npos) << text->text();
    // About 0.9 s of the two are left now, which the text shows as 1 s.
    RunFor(1.1f);
    EXPECT_NE(text->text().find("reward in 1 s"), std::string::npos) << text->text();
    EXPECT_FALSE(m_desktop->IsVideoReward());
    ASSERT_TRUE(FrameUntil([&] { return !controller->m_isWatchingVideo(); }, 200));
    EXPECT_TRUE(controller->m_shouldReward());
    EXPECT_EQ(m_desktop->playingVideo(), nullptr);
}

// An earlier video has paid, and none of the three failures after it may let that reward count
// again.
TEST_F(DesktopAdsTest, ClosedEarlyRefusedOrNotReadyTheVideoPaysNothing) {
    RewardVideoController* controller = CreateController();
    PlayToEnd(*controller);
    ASSERT_TRUE(controller->m_shouldReward());

    ASSERT_TRUE(controller->PlayVideo("", WatchVideoSource::Win));
    Frame(10);
    ASSERT_NE(m_desktop->playingVideo(), nullptr);
    m_desktop->playingVideo()->Close();
    ASSERT_TRUE(FrameUntil([&] { return !controller->m_isWatchingVideo(); }, 200));
    EXPECT_FALSE(controller->m_shouldReward()) << "closed early";

    m_desktop->m_refuseVideo = true;
    // A refused video still counts as available, so the flow does ask for it and ends only after
    // waiting in vain.
    EXPECT_TRUE(RewardVideoHelper::HasRewardVideo("main")) << "offered";
    PlayToEnd(*controller);
    EXPECT_FALSE(controller->m_shouldReward()) << "refused: the earlier video's reward does not count";
    EXPECT_EQ(m_desktop->playingVideo(), nullptr);

    m_desktop->m_refuseVideo = false;
    m_desktop->m_videoNotReady = true;
    EXPECT_FALSE(RewardVideoHelper::HasRewardVideo("main"));
    PlayToEnd(*controller);
    EXPECT_FALSE(controller->m_shouldReward());
}

TEST_F(DesktopAdsTest, TheVideoRunsWhileTheGameIsPaused) {
    // With the scale at 0 scaled time stands still, so the 2-s video can only end if it runs on
    // unscaled time.
    Engine::Time::setTimeScale(0.0f);
    m_desktop->PlayRewardVideo("main", "Revive");
    RunFor(2.1f);
    EXPECT_TRUE(m_desktop->IsVideoReward());
    EXPECT_FALSE(m_desktop->IsPlayingVideo());
    // The time scale is global and is put back for whatever runs next.
    Engine::Time::setTimeScale(1.0f);
}

TEST_F(DesktopAdsTest, RemovedAdsStayRemovedInTheNextRun) {
    m_desktop->RemoveAd();
    Restart();
    // A fresh object knows nothing of the call above, so its answer must come from the saved data.
    DesktopPlatformSupport next;
    EXPECT_TRUE(next.IsAdRemoved());
}

}  // namespace
}  // namespace Morvu
