// The display's slides of the bottom controls, the once-per-level video offer and its refusals, the pause
// button and the back key.
#include <gtest/gtest.h>

#include "board/ShootBubbleQueue.h"
#include "core/BackKeyBehaviour.h"
#include "core/PlatformSupport.h"
#include "data/NetworkHelper.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "support/RecordingPlatformSupport.h"
#include "support/ShotFixture.h"
#include "view/AddBubbleWithVideoButton.h"
#include "view/BubbleHud.h"

namespace {

using namespace Morvu::BubbleGameNS;

/// The level controller with what the display asks of it recorded.
class HudGame : public TestSupport::TestBubbleGame {
public:
    // Counts the request and opens nothing, so a test can tell that the display asked without a
    // panel getting in the way.
    void ShowSettingsPanel() override { ++m_settingsPanelCalls; }
    void OnPlayerWantToWatchVideoForBubbles() override { ++m_videoCalls; }
    // Answers from a plain field, so the back key test can switch the booster state without
    // loading one.
    bool IsUsingBooster() const override { return m_usingBooster; }

    int m_settingsPanelCalls = 0;
    int m_videoCalls = 0;
    bool m_usingBooster = false;
};

constexpr const char* kLevel = R"({"bubbles":[
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":1,"y":0},"kindType":1,"color":2}],"bubbleColors":[1,2]})";

// Runs the display against a HudGame and a recording platform. Tests set the conditions directly
// on the game, queue and platform, call the display, then read the counters and the state of its
// widgets.
class BubbleHudTest : public TestSupport::ShotFixture {
protected:
    // Both pointers name the same object: hudGame gives the tests the counters, testGame keeps the
    // type the base fixture works with.
    BubbleGame* AddBubbleGame(Engine::GameObject& root) override {
        hudGame = root.AddComponent<HudGame>();
        testGame = hudGame;
        return hudGame;
    }
    void SetUp() override {
        ShotFixture::SetUp();
        host = &TestSupport::RecordingPlatformSupport::Install();
        // No video is ready at the start, so an offer can appear only in a test that sets this to
        // true.
        host->m_hasRewardVideo = false;
        LoadRound(kLevel);
        game->m_gameContext->gameIsStarted = true;
        // The back key test sets m_isMoving through this pointer, so it must not be null. A
        // component that is already there is kept.
        if (game->m_bubbleMovement == nullptr)
            game->m_bubbleMovement = game->gameObject()->AddComponent<BubbleMovement>();
        video = hud->m_addBubbleWithVideoButton;
    }
    void TearDown() override {
        // The platform is set globally, so it is taken out here or the recording one would stay
        // installed after the test.
        Morvu::PlatformSupport::SetPlatform(nullptr);
        ShotFixture::TearDown();
    }
    // Refills the queue so that count shots are left, using the two colours found in kLevel.
    void Shots(int count) {
        static const uint8_t kColors[] = {1, 2};
        queue->Setup(1, kColors, {}, count);
    }
    float X(Engine::RectTransform* rect) const { return rect->anchoredPosition().x; }
    bool SwapActive() const { return hud->m_swapButton->gameObject()->activeSelf(); }

    HudGame* hudGame = nullptr;
    TestSupport::RecordingPlatformSupport* host = nullptr;
    AddBubbleWithVideoButton* video = nullptr;
};

TEST_F(BubbleHudTest, HidingSlidesTheBarsOutOverAQuarterSecondAndShowingBringsThemBackThenTheSwapButton) {
    hud->HideUI(true);
    // The swap button goes off and the hidden state is reported within the call itself, before a
    // single step has run.
    EXPECT_FALSE(SwapActive());
    EXPECT_TRUE(hud->IsBottomUIHide());
    EXPECT_TRUE(hud->m_bottomUIIsAnimating);
    Steps(16);
    EXPECT_FLOAT_EQ(X(hud->m_leftBarRectTransform), -BubbleHud::kSideBarSlide);
    EXPECT_FLOAT_EQ(X(hud->m_rightBarRectTransform), BubbleHud::kSideBarSlide);
    EXPECT_FLOAT_EQ(hud->m_bottomBarCtrlRectTransform->anchoredPosition().y, BubbleHud::kBottomBarDrop);
    // After 16 steps the bars stand at their end positions but the flag still holds; it drops
    // within the next 3. Code that waits for the slide should go by the flag, not by the
    // positions.
    EXPECT_TRUE(hud->m_bottomUIIsAnimating);
    Steps(3);
    EXPECT_FALSE(hud->m_bottomUIIsAnimating);

    hud->ShowUI();
    // Showing does not make the bars jump: right after the call they are still out, and only the
    // steps bring them back.
    EXPECT_FLOAT_EQ(X(hud->m_leftBarRectTransform), -BubbleHud::kSideBarSlide);
    Steps(16);
    EXPECT_FLOAT_EQ(X(hud->m_leftBarRectTransform), 0.0f);
    EXPECT_FLOAT_EQ(X(hud->m_rightBarRectTransform), 0.0f);
    EXPECT_FLOAT_EQ(hud->m_bottomBarCtrlRectTransform->anchoredPosition().y, 0.0f);
    // The swap button waits for the end of the animation: still off at step 16 with the bars home,
    // on by step 19.
    EXPECT_FALSE(SwapActive());
    Steps(3);
    EXPECT_TRUE(SwapActive());
    EXPECT_FALSE(hud->m_bottomUIIsAnimating);
}

TEST_F(BubbleHudTest, AHideWithoutAnimationIsDoneInTheSameStepAndRepeatsAndShowsWhileShownDoNothing) {
    hud->ShowUI();
    EXPECT_FALSE(hud->m_bottomUIIsAnimating);
    hud->HideUI(false);
    EXPECT_FALSE(hud->m_bottomUIIsAnimating);
    EXPECT_FLOAT_EQ(X(hud->m_leftBarRectTransform), -BubbleHud::kSideBarSlide);
    EXPECT_FLOAT_EQ(hud->m_bottomBarCtrlRectTransform->anchoredPosition().y, BubbleHud::kBottomBarDrop);
    // A second hide starts nothing: the bars stay out and nothing slides.
    hud->HideUI(true);
    EXPECT_FALSE(hud->m_bottomUIIsAnimating);
    Step();
    EXPECT_FLOAT_EQ(X(hud->m_leftBarRectTransform), -BubbleHud::kSideBarSlide);
}

TEST_F(BubbleHudTest, AShowRightAfterAHideSlidesBackAndEndsWithTheSwapButtonOn) {
    hud->HideUI(true);
    // Six steps leave the hide unfinished, since a full slide is checked after 16. The show has to
    // take over from there; if the old hide kept running, it could pull the bars out again.
    Steps(6);
    hud->ShowUI();
    Steps(20);
    EXPECT_FLOAT_EQ(X(hud->m_leftBarRectTransform), 0.0f);
    EXPECT_FLOAT_EQ(X(hud->m_rightBarRectTransform), 0.0f);
    EXPECT_TRUE(SwapActive());
    EXPECT_FALSE(hud->IsBottomUIHide());
}

TEST_F(BubbleHudTest, AHideRightAfterAShowSlidesOutAndLeavesTheSwapButtonOff) {
    hud->HideUI(false);
    hud->ShowUI();
    Steps(6);
    hud->HideUI(true);
    // Thirty steps go well past the 19 after which a show turns the swap button on, so a leftover
    // ending of the interrupted show would be caught here.
    Steps(30);
    EXPECT_FLOAT_EQ(X(hud->m_leftBarRectTransform), -BubbleHud::kSideBarSlide);
    EXPECT_FLOAT_EQ(X(hud->m_rightBarRectTransform), BubbleHud::kSideBarSlide);
    EXPECT_FALSE(SwapActive());
    EXPECT_TRUE(hud->IsBottomUIHide());
}

TEST_F(BubbleHudTest, TheVideoButtonIsOfferedOnceALevelAtTheFirstRoundWithFewShotsAndAVideoReady) {
    // The conditions change one at a time: three shots without a video, four shots with one, then
    // three shots with one. The two refusals do not use up the level's single offer.
    Shots(3);
    hud->OnPlayerRoundComplete();
    EXPECT_FALSE(video->m_isShow()) << "no video is ready";
    host->m_hasRewardVideo = true;
    Shots(4);
    hud->OnPlayerRoundComplete();
    EXPECT_FALSE(video->m_isShow()) << "four shots are left";
    Shots(3);
    hud->OnPlayerRoundComplete();
    EXPECT_TRUE(video->m_isShow());
    EXPECT_TRUE(video->gameObject()->activeSelf());
    EXPECT_TRUE(hud->m_addBubbleWithVideoButtonIsShow);
    // It slides in from the right to its place.
    const Engine::Vector2 rest{video->m_targetPos.x, video->m_targetPos.y};
    // Read before any step, so this is the start of the slide, kSlideDistance to the right of the
    // resting place.
    EXPECT_FLOAT_EQ(video->m_rectTransform->anchoredPosition().x, rest.x + AddBubbleWithVideoButton::kSlideDistance);
    Steps(16);
    EXPECT_FLOAT_EQ(video->m_rectTransform->anchoredPosition().x, rest.x);

    video->Hide(false);
    // An unforced hide slides out first, so the object is checked for being off only after the
    // steps.
    Steps(16);
    EXPECT_FALSE(video->gameObject()->activeSelf());
    // Two shots and a ready video would be enough for an offer, so only the earlier offer in this
    // level can refuse it.
    Shots(2);
    hud->OnPlayerRoundComplete();
    EXPECT_FALSE(video->m_isShow()) << "once per level";

    hud->ResetState();
    EXPECT_FALSE(hud->m_addBubbleWithVideoButtonIsShow);
    // The same two shots bring the offer back, because the reset cleared the flag that marks it as
    // made.
    hud->OnPlayerRoundComplete();
    EXPECT_TRUE(video->m_isShow());
}

TEST_F(BubbleHudTest, TheVideoButtonIsNotOfferedOnceTheGoalIsMetOrTheShotsAreGone) {
    host->m_hasRewardVideo = true;
    // Zero is also within the limit of three shots, so an empty queue has to be refused
    // separately.
    Shots(0);
    hud->OnPlayerRoundComplete();
    EXPECT_FALSE(video->m_isShow()) << "no shots left: the level is lost";
    Shots(2);
    game->m_gameTarget->m_isTargetCompleted = true;
    hud->OnPlayerRoundComplete();
    EXPECT_FALSE(video->m_isShow()) << "the goal is met";
    EXPECT_FALSE(hud->m_addBubbleWithVideoButtonIsShow);
}

TEST_F(BubbleHudTest, AClickAsksForTheVideoWhileTheLevelIsPlayedAndIsRefusedOnceItIsOver) {
    host->m_hasRewardVideo = true;
    Shots(3);
    hud->OnPlayerRoundComplete();
    ASSERT_TRUE(video->m_isShow());
    // Goes through the button's own event, so the link from the button to the display is tested
    // along with the handler.
    video->m_button->onClick.Invoke();
    EXPECT_EQ(hudGame->m_videoCalls, 1);
    game->m_gameTarget->m_isTargetCompleted = true;
    video->m_button->onClick.Invoke();
    EXPECT_EQ(hudGame->m_videoCalls, 1);
    EXPECT_FALSE(video->m_isShow()) << "the button leaves with the level";
    // The goal is put back to unmet, so that the completed level alone must refuse the next
    // request. The handler is called directly because the button has already left.
    game->m_gameTarget->m_isTargetCompleted = false;
    game->m_gameContext->gameIsCompleted = true;
    hud->OnAddBubbleWithVideoButtonClick();
    EXPECT_EQ(hudGame->m_videoCalls, 1);
}

TEST_F(BubbleHudTest, AForcedHideGoesAtOnceAndAResetHidesTheButtonAndTheCancelButton) {
    host->m_hasRewardVideo = true;
    Shots(1);
    hud->OnPlayerRoundComplete();
    video->Hide(true);
    // No step runs in between: a forced hide turns the object off within the call.
    EXPECT_FALSE(video->gameObject()->activeSelf());
    hud->m_cancelBoosterButton->gameObject()->SetActive(true);
    hud->OnPlayerRoundComplete();
    hud->ResetState();
    EXPECT_FALSE(hud->m_cancelBoosterButton->gameObject()->activeSelf());
    EXPECT_FALSE(video->gameObject()->activeSelf());
}

TEST_F(BubbleHudTest, ThePauseButtonAsksForThePausePanel) {
    hud->m_pauseButton->onClick.Invoke();
    EXPECT_EQ(hudGame->m_settingsPanelCalls, 1);
    hud->SetPauseButtonVisible(false);
    EXPECT_FALSE(hud->m_pauseButton->gameObject()->activeSelf());
}

TEST_F(BubbleHudTest, TheBackKeyPausesCancelsALoadedBoosterAndWaitsWhileTheLevelIsBusy) {
    // The event is static, so invoking it stands in for the key press and reaches whatever is
    // listening at that moment.
    Morvu::BackKeyBehaviour::s_onBackKeyClickEvent2.Invoke();
    EXPECT_EQ(hudGame->m_settingsPanelCalls, 1);
    hudGame->m_usingBooster = true;
    Morvu::BackKeyBehaviour::s_onBackKeyClickEvent2.Invoke();
    EXPECT_EQ(hudGame->m_settingsPanelCalls, 1) << "a loaded booster is cancelled instead";
    hudGame->m_usingBooster = false;
    // A shot in flight keeps the controller busy.
    game->m_bubbleMovement->m_isMoving = true;
    Morvu::BackKeyBehaviour::s_onBackKeyClickEvent2.Invoke();
    EXPECT_EQ(hudGame->m_settingsPanelCalls, 1);
    // The shot is ended before the display is disabled, so that being disabled is the only reason
    // left to ignore the key.
    game->m_bubbleMovement->m_isMoving = false;
    hud->setEnabled(false);
    Morvu::BackKeyBehaviour::s_onBackKeyClickEvent2.Invoke();
    EXPECT_EQ(hudGame->m_settingsPanelCalls, 1) << "a disabled display does not listen";
}

}  // namespace
