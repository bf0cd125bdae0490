// The goal popup and the random booster offer of a level's start, opened through the scene the level
// controller talks to, with the host's rewarded videos answered by a recording stand-in.
#include <gtest/gtest.h>

#include <memory>

#include "board/BubbleDef.h"
#include "board/BubbleDefBuilder.h"
#include "board/BubbleGemType.h"
#include "core/ScenePanelManager.h"
#include "data/RewardVideoController.h"
#include "engine/core/Clock.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "support/BoardFixture.h"
#include "support/RecordingPlatformSupport.h"
#include "view/LevelScene.h"
#include "view/RandomBoosterPanel.h"
#include "view/TargetInfoPanel.h"

namespace {

using namespace Morvu::BubbleGameNS;

class StartPanelsTest : public TestSupport::BoardFixture {
protected:
    // The base fixture comes first because it makes the game that the scene hangs under. The
    // manager must be assigned before the templates are added to it, and the last frame lets the
    // new components run once before a test opens a panel.
    void SetUp() override {
        BoardFixture::SetUp();
        host = &TestSupport::RecordingPlatformSupport::Install();
        LevelScene::RegisterPanelTemplates();
        auto* object = Engine::GameObject::Create("Scene", &game->transform());
        m_scene = object->AddComponent<LevelScene>();
        m_scene->m_scenePanelManager =
            Engine::GameObject::Create("Panels", &game->transform())->AddComponent<Morvu::ScenePanelManager>();
        m_scene->m_scenePanelManager->AddPanelTemplate<TargetInfoPanel>();
        m_scene->m_scenePanelManager->AddPanelTemplate<RandomBoosterPanel>();
        auto* video = Engine::GameObject::Create("RewardVideo")->AddComponent<Morvu::RewardVideoController>();
        video->m_loadingCanvas = Engine::GameObject::Create("Loading");
        game->m_gameTarget->SetClearAllColorBubbleTarget();
        StepFrames(1);
    }
    // The platform and the clock are static and outlive the test. RunUntil leaves the clock
    // frozen, so it is handed back to the system here, before the base fixture tears down.
    void TearDown() override {
        Morvu::PlatformSupport::SetPlatform(nullptr);
        Engine::LocalClock::UseSystemClock();
        BoardFixture::TearDown();
    }
    // Sets a goal of three bubbles of the given kind. The definition goes through the builder
    // first, so the goal gets a complete one and not just a bare kind.
    void CollectTarget(BubbleKind::Type kind) {
        BubbleDef def;
        def.kindType = kind;
        BubbleDefBuilder::Build(def);
        game->m_gameTarget->SetCollectTarget(3, def);
    }
    TargetInfoPanel* ShowTargetInfo() {
        // The scene hands back a general panel, and the cast yields null if it opened another one.
        // The check is an EXPECT because gtest's ASSERT macros work only in functions that return
        // void.
        auto* panel = dynamic_cast<TargetInfoPanel*>(m_scene->ShowTargetInfoPanel(*game));
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    /// Runs frames with the local clock frozen and moved on by a frame each, as the video flow reads it.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        // Setting the clock to its own present value stops it there, so from now on time passes
        // only through the Advance below and a slow machine cannot change the outcome.
        Engine::LocalClock::Set(Engine::LocalClock::Now());
        for (int i = 0; i < frames; ++i) {
            // The condition is tested before a frame runs, so one that already holds costs no
            // frame. It is tested once more after the loop, so the last frame counts too.
            if (done()) return true;
            // The clock moves before the frame, so code that reads it during that frame sees the
            // new time.
            Engine::LocalClock::Advance(kFrame);
            Engine::Runtime::Frame();
        }
        return done();
    }

    TestSupport::RecordingPlatformSupport* host = nullptr;
    LevelScene* m_scene = nullptr;
};

TEST_F(StartPanelsTest, TheGoalLineNamesTheGoal) {
    struct Case {
        const char* name;
        BubbleKind::Type collect;  // None: clear every colour bubble
        const char* term;
    };
    // None stands for the clear goal, since there is nothing to collect then. The order matters:
    // the goal set by the last row stays in force and is the one the popup opened after the loop
    // must show.
    const Case cases[] = {
        {"clear all", BubbleKind::Type::None, "Pop All Bubbles"},
        {"gems", BubbleKind::Type::GemCollect, "Collect Gems"},
        {"power gems", BubbleKind::Type::Power, "SaveAlice_Target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.collect == BubbleKind::Type::None)
            game->m_gameTarget->SetClearAllColorBubbleTarget();
        else
            CollectTarget(c.collect);
        EXPECT_EQ(TargetInfoPanel::GoalTerm(*game), c.term);
    }
    TargetInfoPanel* panel = ShowTargetInfo();
    // Without a language loaded a term reads as itself.
    EXPECT_EQ(panel->m_descLabel->text(), "SaveAlice_Target");
}

TEST_F(StartPanelsTest, TheStartVideoIsOfferedFromPlayerLevelFifteenWithAVideoAndCountedShots) {
    struct Case {
        bool hasVideo, infinityAmmo;
        int playerLevel;
        bool offered;
    };
    // The offer needs all three conditions, and each refused row breaks just one of them: level 14
    // is one short, then there is no video, then the ammunition is unlimited. Level 15 is the
    // first that passes.
    const Case cases[] = {{true, false, 14, false}, {true, false, 15, true}, {false, false, 30, false}, {true, true, 30, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TargetInfoPanel::ShouldOfferVideo(c.hasVideo, c.infinityAmmo, c.playerLevel), c.offered)
            << c.hasVideo << c.infinityAmmo << c.playerLevel;
}

// A tap sets m_skipClick only once the entry animation is done. Three frames in, it is dropped and
// not remembered, so the player has to tap again afterwards.
TEST_F(StartPanelsTest, ATapDuringTheEntryAnimationDoesNotSkipTheGoalPopupButOneAfterItDoes) {
    TargetInfoPanel* panel = ShowTargetInfo();
    StepFrames(3);
    Engine::PointerEventData tap;
    panel->OnPointerClick(tap);
    EXPECT_FALSE(panel->m_skipClick);
    EXPECT_FALSE(panel->m_inAnimationIsCompleted());
    ASSERT_TRUE(RunUntil([panel] { return panel->m_inAnimationIsCompleted(); }));
    panel->OnPointerClick(tap);
    EXPECT_TRUE(panel->m_skipClick);
}

// The click raises m_isPlayingVideo at once, and the flag falls when the host's answer has come
// through. After a reward the popup has its result, so a tap no longer marks it as skipped.
TEST_F(StartPanelsTest, AWatchedStartVideoIsReportedAndTapsNoLongerSkip) {
    TargetInfoPanel* panel = ShowTargetInfo();
    ASSERT_TRUE(RunUntil([panel] { return panel->m_inAnimationIsCompleted(); }));
    panel->OnVideoClick();
    EXPECT_TRUE(panel->m_isPlayingVideo);
    ASSERT_TRUE(RunUntil([panel] { return !panel->m_isPlayingVideo; }));
    EXPECT_TRUE(panel->m_isVideoWatch);
    // The host records a call as its method name followed by its arguments, so this pins the
    // placement and the label sent with it as well as the call itself.
    EXPECT_TRUE(host->CalledWith("PlayRewardVideo(gameingadd5,InGame_GameStart)"));
    Engine::PointerEventData tap;
    panel->OnPointerClick(tap);
    EXPECT_FALSE(panel->m_skipClick);
}

TEST_F(StartPanelsTest, AStartVideoWithoutARewardLeavesTheOfferGoneAndTheTapToMoveOn) {
    // Has to be set before the click, because the host reads it when it answers the video.
    host->m_isVideoReward = false;
    TargetInfoPanel* panel = ShowTargetInfo();
    ASSERT_TRUE(RunUntil([panel] { return panel->m_inAnimationIsCompleted(); }));
    panel->OnVideoClick();
    ASSERT_TRUE(RunUntil([panel] { return !panel->m_isPlayingVideo; }));
    EXPECT_FALSE(panel->m_isVideoWatch);
    // The offer cannot be tried twice: its button is gone even though no reward came. The popup
    // still needs a way on, so here a tap does count as a skip.
    EXPECT_FALSE(panel->m_videoButton->gameObject()->activeSelf());
    Engine::PointerEventData tap;
    panel->OnPointerClick(tap);
    EXPECT_TRUE(panel->m_skipClick);
}

// Two gates protect the offer. While m_isBusy is set, both buttons are ignored, so no answer is
// given and no video requested. After that the skip button's own group still refuses raycasts
// until its later fade begins.
TEST_F(StartPanelsTest, TheRandomBoosterSkipTakesNoPressUntilItHasFadedIn) {
    auto* panel = dynamic_cast<RandomBoosterPanel*>(m_scene->OpenRandomBoosterPanel());
    ASSERT_NE(panel, nullptr);
    StepFrames(2);
    EXPECT_TRUE(panel->m_isBusy);
    panel->OnNoThanksClick();
    panel->OnWatchClick();
    // A completion code of 0 means that the panel has no answer yet.
    EXPECT_EQ(panel->completionCode(), 0);
    EXPECT_FALSE(host->CalledWith("PlayRewardVideo(retry,RandomBooster)"));

    ASSERT_TRUE(RunUntil([panel] { return !panel->m_isBusy; }));
    auto* skip = panel->m_skipWatchButton->gameObject()->GetComponent<Engine::CanvasGroup>();
    EXPECT_FALSE(skip->blocksRaycasts());
    EXPECT_FLOAT_EQ(skip->alpha(), 0.0f);
    // The buttons fade in over a quarter second; the skip follows a second later.
    StepFrames(60);
    // The skip is still closed after 60 frames and takes presses by 80. The last 30 frames finish
    // its fade to full alpha.
    EXPECT_FALSE(skip->blocksRaycasts());
    StepFrames(20);
    EXPECT_TRUE(skip->blocksRaycasts());
    StepFrames(30);
    EXPECT_FLOAT_EQ(skip->alpha(), 1.0f);
    panel->OnNoThanksClick();
    EXPECT_EQ(panel->completionCode(), static_cast<int>(RandomBoosterPanel::CompletionCode::Close));
    // The panel already has its answer, and a back key after it leaves that answer as Close.
    panel->OnBackKeyClick();
    EXPECT_EQ(panel->completionCode(), static_cast<int>(RandomBoosterPanel::CompletionCode::Close));
}

// Watching makes the panel busy again, so a refusal pressed during the video is dropped. A video
// without a reward ends the busy state but gives no answer, and the code stays 0.
TEST_F(StartPanelsTest, AnUnrewardedVideoLeavesTheRandomBoosterOfferOpenWithoutAnAnswer) {
    host->m_isVideoReward = false;
    auto* panel = dynamic_cast<RandomBoosterPanel*>(m_scene->OpenRandomBoosterPanel());
    ASSERT_NE(panel, nullptr);
    StepFrames(2);
    ASSERT_TRUE(RunUntil([panel] { return !panel->m_isBusy; }));
    panel->OnWatchClick();
    EXPECT_TRUE(panel->m_isBusy);
    panel->OnNoThanksClick();
    EXPECT_EQ(panel->completionCode(), 0) << "no answer while the video plays";
    ASSERT_TRUE(RunUntil([panel] { return !panel->m_isBusy; }));
    EXPECT_TRUE(host->CalledWith("PlayRewardVideo(retry,RandomBooster)"));
    EXPECT_EQ(panel->completionCode(), 0);
}

TEST_F(StartPanelsTest, ARewardedVideoAnswersTheRandomBoosterOfferWithVideo) {
    auto* panel = dynamic_cast<RandomBoosterPanel*>(m_scene->OpenRandomBoosterPanel());
    ASSERT_NE(panel, nullptr);
    StepFrames(2);
    // The first wait is for the entry animation, the second for the video. The second works
    // because OnWatchClick sets m_isBusy before it returns; otherwise the wait would end at once.
    ASSERT_TRUE(RunUntil([panel] { return !panel->m_isBusy; }));
    panel->OnWatchClick();
    ASSERT_TRUE(RunUntil([panel] { return !panel->m_isBusy; }));
    EXPECT_EQ(panel->completionCode(), static_cast<int>(RandomBoosterPanel::CompletionCode::Video));
}

}  // namespace
