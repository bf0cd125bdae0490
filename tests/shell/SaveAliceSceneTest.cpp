// The rescue mode in the game scene the program builds: its information bar, its pause button, Alice and the
// drill, and the way back to the Classic layout.
#include <gtest/gtest.h>

#include <memory>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/GameModeContext.h"
#include "board/Stage.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/SaveAliceManager.h"
#include "play/SaveAlicePanels.h"
#include "engine/core/Time.h"
#include "shell/BubbleSceneManager.h"
#include "tests/support/GameSceneStart.h"
#include "view/BubbleHud.h"
#include "view/BubblePausePanel.h"
#include "view/HudLayout.h"
#include "view/StypedTopBar.h"
#include "view/TopBarUI.h"

namespace {

using namespace Morvu::BubbleGameNS;

// Three bubbles in two colours, enough for a level to start. The fixture's first start and both
// modes in Play read this same text, so the modes differ only in their start parameters.
constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":2},
    {"pos":{"x":0,"y":-1},"kindType":1,"color":1}]})";

// Each test gets a freshly started game at 540 by 960, then calls Play to restart it in the mode
// under test. A test reaches the rescue parts through the game object and looks them up again
// after each Play, because a change of mode can destroy them.
class SaveAliceSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RuntimeOptions options;
        options.width = 540;
        options.height = 960;
        game = TestSupport::StartGameScene(kLevel, options);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsStarted; }, 1200));
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    // Restarts the running game instead of loading the scene again, so calling it twice in one
    // test covers the passage from one mode to the other. It returns once the level is started and
    // unpaused. A failed assertion in here leaves only this helper, not the test that called it.
    void Play(BubbleGameModeType mode) {
        auto param = std::make_shared<BubbleGameStartParam>();
        param->levelDef = BubbleLevelDef::FromJsonText(kLevel, "test level");
        param->gameModeType = mode;
        // A level without a name plays as Classic; a rescue level has one outside the main group.
        if (mode == BubbleGameModeType::SaveAlice) param->levelName = Morvu::LevelName(1, 0);
        // 75 seconds is one minute and fifteen seconds, which the time label must show as "01:15".
        // The drill test also counts on it: 30 seconds of play are 30 / 75, or 40 percent.
        param->countDownStartTimeInSeconds = 75;
        param->infinityAmmo = true;
        game->StartGame(param);
        ASSERT_TRUE(Engine::Runtime::RunUntil(
            [this] { return game->m_gameContext->gameIsStarted && !game->m_gameContext->gameIsPaused; }, 1200));
    }

    BubbleGame* game = nullptr;
};

TEST_F(SaveAliceSceneTest, TheRescueModeShowsItsBarAndPauseButtonAndAliceBesideTheTurret) {
    Play(BubbleGameModeType::SaveAlice);
    SaveAliceManager* rescue = game->m_saveAliceManager;
    ASSERT_NE(rescue, nullptr);
    TopBarUI* topBar = game->m_hud->m_topUI;
    ASSERT_NE(rescue->m_infoBar, nullptr);
    // The bar must be the one the top bar treats as current, not merely exist, and the loose bar
    // must be switched off so that the two don't show together.
    EXPECT_EQ(topBar->m_curStyledTopBar, rescue->m_infoBar);
    EXPECT_TRUE(rescue->m_infoBar->gameObject()->activeInHierarchy());
    EXPECT_FALSE(topBar->m_looseTopBar->gameObject()->activeSelf());
    // The mode reserves the bar's height as a fraction of the reference screen height, so the
    // expected value is worked out from the layout constant and follows it when the bar is
    // resized.
    EXPECT_FLOAT_EQ(game->m_gameModeContext->topRequiredRatio,
                    HudLayout::kRescueInfoBarHeight / game->m_gameModeContext->refScreenHeight);
    EXPECT_EQ(rescue->m_timeLabel->text(), "01:15");
    EXPECT_FALSE(game->m_hud->m_pauseButton->gameObject()->activeInHierarchy()) << "the mode's own pause button instead";

    // Alice stands right of the turret, the drill beyond her, on the screen.
    ASSERT_TRUE(rescue->m_sceneRoot);
    EXPECT_TRUE(rescue->m_sceneRoot->activeInHierarchy());
    // World positions are compared along x only: turret's right edge, then Alice, then the drill,
    // with Alice still left of the stage's right edge.
    const Engine::Vector3 alice = rescue->m_character->transform().position();
    EXPECT_GT(alice.x, game->m_turret->GetBoundsInWorld().max().x);
    EXPECT_LT(alice.x, game->m_stage->m_worldBounds.max().x);
    EXPECT_GT(rescue->m_drillController->m_drillMoveTransform->position().x, alice.x);

    // Gives the level up to 120 frames to come to rest before the button is pressed. The result
    // isn't asserted, so the test goes on either way.
    Engine::Runtime::RunUntil([this] { return !game->IsBusy(); }, 120);
    // Exactly one listener matters because Invoke runs every bound handler, and a second binding
    // would handle one press twice.
    ASSERT_EQ(rescue->m_pauseButton->onClick.ListenerCount(), 1) << "bound to the display's pause handler only";
    rescue->m_pauseButton->onClick.Invoke();
    EXPECT_TRUE(game->m_gameContext->gameIsPaused);
    // The pause flag is set by the press itself, while the panel may take some frames to become
    // active. The flag is checked on both sides of the wait to show that the opening panel doesn't
    // lift the pause.
    ASSERT_TRUE(Engine::Runtime::RunUntil([] { return Morvu::UIPanel::GetActivePanel<BubblePausePanel>() != nullptr; }, 120));
    EXPECT_TRUE(game->m_gameContext->gameIsPaused);
    // The play time is sampled only once the panel is up, then compared after another 60 frames.
    const float played = rescue->m_playTime;
    Engine::Runtime::RunFrames(60);
    EXPECT_FLOAT_EQ(rescue->m_playTime, played) << "the pause panel stops the countdown";
}

TEST_F(SaveAliceSceneTest, TheStopPressDrillsBackFreesAliceAndClosesHalfASecondAfterTheDrillIsHome) {
    Play(BubbleGameModeType::SaveAlice);
    SaveAliceManager* rescue = game->m_saveAliceManager;
    DrillController* drill = rescue->m_drillController;
    // At 60 frames a second this is 30 seconds of the 75-second countdown, long enough for the
    // drill to leave its start. Without that distance there would be no way back to measure.
    Engine::Runtime::RunFrames(60 * 30);
    ASSERT_FALSE(drill->IsDrillAtStartPos()) << "forty percent of the countdown has moved the drill";
    // Reports the goal as reached directly, so the stop panel appears without any shots being
    // played.
    game->OnTargetCompleted();
    SaveAlice_StopPanel* stop = nullptr;
    // The condition assigns the pointer as it polls, so `stop` holds the panel seen in the last
    // frame. Waiting for the show to complete matters because the next check is counted from
    // there.
    ASSERT_TRUE(Engine::Runtime::RunUntil(
        [&] { return (stop = Morvu::UIPanel::GetActivePanel<SaveAlice_StopPanel>()) != nullptr && stop->IsShowCompleted(); }, 600));
    Engine::Runtime::RunFrames(3);
    EXPECT_FALSE(rescue->m_stopButton->gameObject()->activeInHierarchy()) << "the big button grows out of the bar's";
    Engine::Runtime::RunFrames(92);
    stop->OnStopClick();
    // Frames are counted from the press, so the values recorded below are offsets: a frame count
    // of 1010 after a press at 1000 is recorded as 10.
    const int pressed = Engine::Time::frameCount();
    int aliceWin = -1, home = -1, closed = -1;
    // The panel may be destroyed as it closes. The reference then tests false, where the raw
    // pointer would dangle.
    Engine::Ref<SaveAlice_StopPanel> alive(stop);
    // Each event keeps the first frame in which it was seen, with -1 meaning not yet. The loop
    // ends when the panel closes or after 300 frames, five seconds.
    for (int i = 0; i < 300 && closed < 0; ++i) {
        Engine::Runtime::Frame();
        const int frame = Engine::Time::frameCount() - pressed;
        if (aliceWin < 0 && rescue->m_character->m_curState == AliceCharacter::AnimationState::Win) aliceWin = frame;
        // Being at the start position counts only while the drill is in its move-back state, so
        // this marks the end of the return.
        if (home < 0 && drill->m_isMovebackState && drill->IsDrillAtStartPos()) home = frame;
        // Either sign counts as closed: the panel has gone, or it is still there and has set its
        // completion code. The reference is tested first, so a destroyed panel is never read.
        if (!alive || alive->m_completionCode != SaveAlice_StopPanel::CompletionCode::None) closed = frame;
    }
    ASSERT_GE(closed, 0);
    ASSERT_GE(home, 0);
    EXPECT_LE(aliceWin, 37) << "Alice is freed at most 0.6 s after the press";
    EXPECT_GT(home, 6) << "the drill starts back 0.1 s after the press";
    // Half a second is 30 frames, and two frames either way allow for the order in which the
    // routines are stepped. With the drill home at frame 50, the panel may answer from frame 78 to
    // 82.
    EXPECT_NEAR(closed - home, 30, 2) << "the panel answers 0.5 s after the drill is home";
}

TEST_F(SaveAliceSceneTest, BackInTheClassicModeTheManagerAndItsBarAreGone) {
    Play(BubbleGameModeType::SaveAlice);
    ASSERT_NE(game->m_saveAliceManager, nullptr);
    // Held as a reference so that the test can still ask about the object after the manager that
    // owned the pointer has gone.
    Engine::Ref<Engine::GameObject> scene = game->m_saveAliceManager->m_sceneRoot;
    Play(BubbleGameModeType::Classic);
    EXPECT_EQ(game->m_saveAliceManager, nullptr);
    EXPECT_FALSE(scene) << "Alice and the drill go with the manager";
    TopBarUI* topBar = game->m_hud->m_topUI;
    EXPECT_EQ(topBar->m_rescueInfoBar, nullptr);
    ASSERT_NE(topBar->m_curStyledTopBar, nullptr);
    // The Classic layout has a loose and a tight bar. Either is accepted, since the test is about
    // leaving the rescue bar and not about which of the two fits.
    EXPECT_TRUE(topBar->m_curStyledTopBar == topBar->m_looseTopBar || topBar->m_curStyledTopBar == topBar->m_tightTopBar);
    EXPECT_TRUE(game->m_hud->m_pauseButton->gameObject()->activeInHierarchy());
}

}  // namespace
