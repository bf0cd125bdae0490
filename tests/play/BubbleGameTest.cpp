/*
 * Drives a BubbleGame on a board fixture frame by frame and checks it from set-up through start,
 * retry, time-out, reset, scene stop and a resize. A recording scene and a recording character
 * take the place of its surroundings and write their calls into one shared trace with frame
 * numbers, so a test can check order, counts and gaps in time. Tests that play a level run the
 * set-up first, then call StartGame and step until the context reports the level as started. The
 * scene-started flag is static and outlives the game object, so the fixture clears it around each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BubbleGameStartParam.h"
#include "board/GameModeContext.h"
#include "core/FileIoUtility.h"
#include "core/LevelStatus.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "play/BubbleGame.h"
#include "play/ILevelScene.h"
#include "play/MainCharacter.h"
#include "play/SaveAliceManager.h"
#include "support/BoardFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::LevelName;

// Two neighbours in row y 0 and one bubble in row y -1. Tests rely on this shape: the parsed level
// and the board must hold 3 bubbles, and the resize test looks one up at (0, 0).
constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":2},
    {"pos":{"x":0,"y":-1},"kindType":1,"color":1}]})";

/// The scene around the controller, writing down every call in order with its frame. Lays out like the
/// 540 x 960 window: a bar of a tenth of the screen and the booster bar; the rescue mode has no booster bar.
class RecordingScene : public ILevelScene {
public:
    bool IsAppInitCompleted() const override { return appInitCompleted; }
    void InitialLayout(GameModeContext& context, BubbleGameModeType target) override {
        // The base runs first, so the sizes written below stand whatever it sets. 1080 x 1920 has
        // the same 9:16 shape as the 540 x 960 window, and 200 / 1920 is about 0.104 of the
        // height, which is 100 of 960 pixels.
        ILevelScene::InitialLayout(context, target);
        context.refScreenWidth = 1080.0f;
        context.refScreenHeight = 1920.0f;
        context.topRequiredRatio = 0.1f;
        context.boosterBarRequiredRatio = target == BubbleGameModeType::SaveAlice ? 0.0f : 200.0f / 1920.0f;
        Add(std::string("InitialLayout ") + (target == BubbleGameModeType::SaveAlice ? "SaveAlice" : "Classic"));
    }
    void SetupTopBar(const GameModeContext&, const Engine::Bounds&, float, float) override { Add("SetupTopBar"); }
    void SetupUI() override { Add("SetupUI"); }
    void SetupSideWallUI() override { Add("SetupSideWallUI"); }
    void ResetHud() override { Add("ResetHud"); }
    // Kept as a last value and left out of the trace, so the exact trace comparisons don't depend
    // on when the bar is switched.
    void SetBottomBarVisibility(bool visible) override { bottomBarVisible = visible; }
    void ResetTutorials() override { Add("ResetTutorials"); }
    void ResetFiveBubblesLeftHint() override { Add("ResetFiveBubblesLeftHint"); }
    void LayoutAlarm(Stage&) override { Add("LayoutAlarm"); }
    void ResetAlarm() override { Add("ResetAlarm"); }
    void SetBackgroundActive(bool active) override { Add(active ? "Background on" : "Background off"); }
    void RemoveAllRescuedBirds() override { Add("RemoveAllRescuedBirds"); }
    void StartBlackFadeIn() override {
        Add("FadeIn");
        // A fade begun in frame 10 ends at 13: IsBlackFading answers true in frames 10, 11 and 12
        // and false from 13 on. The mode switch test counts on this gap of 3.
        fadeEndFrame = Engine::Time::frameCount() + 3;
    }
    // Leaves fadeEndFrame alone, so IsBlackFading does not report a fade-out as running.
    void StartBlackFadeOut() override { Add("FadeOut"); }
    bool IsBlackFading() const override { return Engine::Time::frameCount() < fadeEndFrame; }
    void PlayMusic(BubbleGameModeType mode) override {
        Add(mode == BubbleGameModeType::SaveAlice ? "MiniGameMusic" : "GameMusic");
    }

    // Both lists grow together and Clear empties both, because FrameOf uses an index found in
    // trace to read frames.
    void Add(const std::string& call) {
        trace.push_back(call);
        frames.push_back(Engine::Time::frameCount());
    }
    void Clear() {
        trace.clear();
        frames.clear();
    }
    // Gives the frame of the first matching call since the last Clear, or -1 if there was none. A
    // later repeat of the same call is not seen, so clear the trace before measuring a second run.
    int FrameOf(const std::string& call) const {
        for (size_t i = 0; i < trace.size(); ++i)
            if (trace[i] == call) return frames[i];
        return -1;
    }
    int Count(const std::string& call) const {
        int n = 0;
        // The comparison yields 0 or 1, so adding it counts the exact matches.
        for (const std::string& entry : trace) n += entry == call;
        return n;
    }

    bool appInitCompleted = true;
    bool bottomBarVisible = true;
    int fadeEndFrame = 0;
    std::vector<std::string> trace;
    std::vector<int> frames;
};

class RecordingCharacter : public MainCharacter {
public:
    // Writes into the scene's trace and not one of its own, so the place of the character's layout
    // among the scene's calls can be checked. The scene pointer must be set before the first
    // Layout.
    void Layout() override { scene->Add("Character Layout"); }
    RecordingScene* scene = nullptr;
};

class BubbleGameTest : public TestSupport::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The game gets the address of a fixture member. Members are destroyed after TearDown has
        // finished, so the pointer stays valid while the base takes the game down.
        game->m_scene = &m_scene;
        auto* character = Engine::GameObject::Create("Character", &game->transform())->AddComponent<RecordingCharacter>();
        character->scene = &m_scene;
        game->m_mainCharacter = character;
        BubbleGame::s_sceneIsStarted = false;
    }
    void TearDown() override {
        BubbleGame::s_sceneIsStarted = false;
        BoardFixture::TearDown();
    }

    /// The controller's own set-up for a mode, from its start, run until it is done.
    void RunSetup(BubbleGameModeType mode = BubbleGameModeType::Classic) {
        // A fatal assertion in a helper leaves just the helper: if the set-up does not finish, the
        // failure is recorded but the calling test runs on.
        game->StartRoutine(game->SetupRoutine(mode));
        ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsSetup; }, 100));
    }
    std::shared_ptr<BubbleGameStartParam> Param(BubbleGameModeType mode = BubbleGameModeType::Classic) {
        // Each call parses its own level definition. The level name keeps its default, which
        // StartGame treats as an unregistered level; a test that needs the rescue mode has to set
        // a name, or the start falls back to Classic.
        auto param = std::make_shared<BubbleGameStartParam>();
        param->levelDef = ParseLevel(kLevel);
        param->gameModeType = mode;
        return param;
    }
    // Returns the result and does not assert, so that the caller's ASSERT_TRUE ends the test
    // itself.
    bool RunUntilStarted() {
        return Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsStarted; }, 600);
    }

    RecordingScene m_scene;
};

// The app flag holds the routine after its first step: five frames pass and the trace still has
// one entry. Once it is raised the rest follows in a fixed order. The expected world height at the
// end is 11 x 960 / 540 = 19.5556, and extents are half of that.
TEST_F(BubbleGameTest, TheSetUpRunsInItsOrderAndWaitsForTheAppAndTwoFrames) {
    m_scene.appInitCompleted = false;
    game->StartRoutine(game->SetupRoutine(BubbleGameModeType::Classic));
    EXPECT_FALSE(game->m_gameContext->gameIsSetup);
    StepFrames(5);
    EXPECT_EQ(m_scene.trace, std::vector<std::string>{"InitialLayout Classic"}) << "the stage waits for the app";
    m_scene.appInitCompleted = true;
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsSetup; }, 100));
    EXPECT_EQ(m_scene.trace, (std::vector<std::string>{"InitialLayout Classic", "SetupTopBar", "SetupUI",
                                                      "SetupSideWallUI", "Character Layout", "LayoutAlarm"}));
    EXPECT_EQ(m_scene.FrameOf("SetupUI") - m_scene.FrameOf("SetupTopBar"), 2) << "two frames between stage and chain";
    EXPECT_FLOAT_EQ(game->m_gameContext->cellRadius, 0.5f);
    EXPECT_FLOAT_EQ(game->m_gameContext->cellInnerRadius, 0.08f);
    EXPECT_FLOAT_EQ(game->m_gameContext->fireBallRadius, 0.45f);
    EXPECT_EQ(game->m_gameModeContext->currentGameModeType, BubbleGameModeType::Classic);
    // The stage was laid out for the 540 x 960 screen.
    EXPECT_NEAR(stage->m_worldBounds.extents.y, 19.555556f / 2.0f, 1e-4f);
}

TEST_F(BubbleGameTest, TheSetUpWaitsForTheBoardPhysicsSceneToRegister) {
    Engine::SceneManager::UnloadSceneAsync(BoardPhysicsScene::kSceneName);
    // The unload is asynchronous and needs a frame. The assertion after it makes sure the scene is
    // really gone, otherwise the set-up would find it registered and the test would prove nothing.
    StepFrames(1);
    ASSERT_EQ(BoardPhysicsScene::s_sceneObject, nullptr);
    game->StartRoutine(game->SetupRoutine(BubbleGameModeType::Classic));
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsSetup; }, 100));
    EXPECT_NE(BoardPhysicsScene::s_sceneObject, nullptr) << "the set-up loads the physics scene itself";
}

TEST_F(BubbleGameTest, AStartInTheBuiltModeNeitherFadesNorRebuildsAndPlaysTheLevel) {
    RunSetup();
    // Drops the calls of the set-up, so the zero counts below speak for StartGame alone.
    m_scene.Clear();
    game->StartGame(Param());
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(m_scene.Count("FadeIn"), 0);
    EXPECT_EQ(m_scene.Count("InitialLayout Classic"), 0);
    EXPECT_EQ(m_scene.Count("GameMusic"), 1);
    EXPECT_EQ(board->m_bubbles.Count(), 3);
    EXPECT_TRUE(log.Contains("Start Level 0"));
    EXPECT_TRUE(log.Contains("Load Level Completed"));
    EXPECT_TRUE(game->CanTurretShootBubble());
    EXPECT_TRUE(game->m_gameModeContext->canRevive);
    EXPECT_TRUE(m_scene.bottomBarVisible);
    // The board has glided up until its lowest row rests at the scroller's target.
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), scroller->GetBoardBottomRowTargetPosition(), 1e-3f);
}

TEST_F(BubbleGameTest, AModeSwitchFadesRebuildsForTheRescueModeAndBackAgain) {
    RunSetup();
    m_scene.Clear();
    auto rescue = Param(BubbleGameModeType::SaveAlice);
    rescue->levelName = LevelName(1, 0);
    rescue->countDownStartTimeInSeconds = 30;
    rescue->infinityAmmo = true;
    game->StartGame(rescue);
    ASSERT_TRUE(RunUntilStarted());
    // Guards the four index reads below: without it a short trace would be read past its end.
    ASSERT_GE(m_scene.trace.size(), 4u);
    EXPECT_EQ(m_scene.trace[0], "Background on");
    EXPECT_EQ(m_scene.trace[1], "MiniGameMusic");
    EXPECT_EQ(m_scene.trace[2], "FadeIn");
    EXPECT_EQ(m_scene.trace[3], "InitialLayout SaveAlice");
    // The fake fade lasts 3 frames, so a layout before that would rebuild the stage while the
    // screen is still fading.
    EXPECT_GE(m_scene.FrameOf("InitialLayout SaveAlice"), m_scene.FrameOf("FadeIn") + 3) << "the set-up waits for the fade";
    EXPECT_NE(game->m_saveAliceManager, nullptr);
    EXPECT_FALSE(game->m_gameModeContext->canRevive);
    EXPECT_TRUE(game->m_gameModeContext->infinityAmmo);
    EXPECT_EQ(game->m_gameModeContext->countDownStartTimeInSeconds, 30);
    EXPECT_EQ(game->m_gameModeContext->prevGameModeType, BubbleGameModeType::Classic);
    EXPECT_FALSE(m_scene.bottomBarVisible) << "the rescue mode has no booster bar";

    // The way back must fade and rebuild once more, since the built mode is now SaveAlice. The
    // manager of the rescue mode has to be gone afterwards.
    m_scene.Clear();
    game->StartGame(Param());
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(m_scene.Count("FadeIn"), 1);
    EXPECT_EQ(m_scene.Count("InitialLayout Classic"), 1);
    EXPECT_EQ(game->m_saveAliceManager, nullptr);
    EXPECT_EQ(game->m_gameModeContext->currentGameModeType, BubbleGameModeType::Classic);
}

TEST_F(BubbleGameTest, AnUnregisteredLevelIsPlayedInClassicModeWithARandomSeed) {
    RunSetup();
    auto param = Param(BubbleGameModeType::SaveAlice);
    game->StartGame(param);
    // Checked before a frame is stepped: StartGame rewrites the mode in the caller's own param at
    // once. Classic is the mode already built, hence no fade below.
    EXPECT_EQ(param->gameModeType, BubbleGameModeType::Classic);
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(m_scene.Count("FadeIn"), 0);
    ASSERT_NE(game->m_gameContext->levelItem, nullptr);
    EXPECT_EQ(game->m_gameContext->levelItem->levelDef, param->levelDef) << "wrapped in a temporary item";
    ASSERT_NE(game->m_gameContext->levelItem->status, nullptr);
    EXPECT_EQ(game->m_gameContext->levelItem->status->playCount, 1);
    // The seed is random here, so its range is checked and not a value.
    EXPECT_GE(game->m_gameContext->levelSeed, 1);
    EXPECT_LE(game->m_gameContext->levelSeed, 9999);
}

// The expected seeds are 1985 plus the play count modulo 10: count 9 gives 1994, 10 wraps to 1985
// and 11 gives 1986 again. Ten successive plays thus get ten different seeds, then the cycle
// repeats.
TEST_F(BubbleGameTest, ARegisteredLevelsSeedFollowsItsPlayCount) {
    game->m_gameContext->levelName = LevelName(0, 4);
    auto item = std::make_shared<Morvu::LevelItemData>();
    Morvu::LevelStatus status;
    // The item holds the address of the local status, so the loop can change the play count there
    // and SetupSeed sees it.
    item->status = &status;
    game->m_gameContext->levelItem = item;
    const struct {
        int playCount;
        int seed;
    } cases[] = {{1, 1986}, {9, 1994}, {10, 1985}, {11, 1986}, {20, 1985}};
    for (const auto& c : cases) {
        status.playCount = c.playCount;
        game->SetupSeed();
        EXPECT_EQ(game->m_gameContext->levelSeed, c.seed) << c.playCount;
    }
}

TEST_F(BubbleGameTest, WithoutADefinitionTheEditorsFileIsPlayedAndABrokenFileFallsBack) {
    const std::string file = Engine::Paths::Combine(Engine::Paths::persistentDataPath(), BubbleGame::kDebugLevelFileName);
    ASSERT_TRUE(Morvu::FileIoUtility::SaveFile(file, std::string(kLevel), false));
    auto level = game->GetDebugLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->bubbles.size(), 3u);
    EXPECT_TRUE(log.Contains("Get From Android " + file));

    ASSERT_TRUE(Morvu::FileIoUtility::SaveFile(file, std::string("{ not a level"), false));
    log.Clear();
    // No level registry in this scene: the first main-group level cannot be had either.
    EXPECT_EQ(game->GetDebugLevel(), nullptr);

    // The file on disk is still the broken one and the param carries no definition, so
    // PrepareLevel has no level to put into the item.
    game->m_gameContext->ResetState();
    auto param = std::make_shared<BubbleGameStartParam>();
    game->m_gameContext->startParam = param;
    game->PrepareLevel();
    ASSERT_NE(game->m_gameContext->levelItem, nullptr) << "a temporary item even without a definition";
    EXPECT_EQ(game->m_gameContext->levelDef(), nullptr);
}

TEST_F(BubbleGameTest, ARetryKeepsItsCountAndEveryOtherStartBeginsANewOne) {
    RunSetup();
    auto param = Param();
    param->levelName = LevelName(0, 2);
    game->StartGame(param);
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(game->m_gameContext->retryCount, 0);

    // The retry flow raises the count just before it starts the same level again.
    for (int retry = 1; retry <= 2; ++retry) {
        ++game->m_gameContext->retryCount;
        // Lowered by hand, as otherwise a flag left from the previous run could satisfy
        // RunUntilStarted at once. The clone is a new object, so a retry cannot be recognised by
        // the param's address.
        game->m_gameContext->gameIsStarted = false;
        game->StartGame(std::static_pointer_cast<BubbleGameStartParam>(param->Clone()));
        ASSERT_TRUE(RunUntilStarted());
        EXPECT_EQ(game->m_gameContext->retryCount, retry);
    }

    auto next = Param();
    next->levelName = LevelName(0, 3);
    // The loop leaves the count at 2, so the 0 checked next, before a frame is stepped, shows that
    // StartGame itself clears it.
    game->StartGame(next);
    EXPECT_EQ(game->m_gameContext->retryCount, 0) << "the next level does not report the last level's retries";
    ASSERT_TRUE(RunUntilStarted());
    game->StartGame(std::static_pointer_cast<BubbleGameStartParam>(next->Clone()));
    EXPECT_EQ(game->m_gameContext->retryCount, 0) << "a start from outside the level's retry begins at 0";
}

// Of the six combinations just the second, started with neither other flag set, lets the turret
// shoot. The failure message prints the flags in order, so 110 means started and paused.
TEST_F(BubbleGameTest, TheTurretShootsOnlyWhileTheLevelIsStartedNotPausedAndNotCompleted) {
    const struct {
        bool started, paused, completed, canShoot;
    } cases[] = {{false, false, false, false}, {true, false, false, true}, {true, true, false, false},
                 {true, false, true, false},   {true, true, true, false},   {false, true, false, false}};
    BubbleGameContext& context = *game->m_gameContext;
    for (const auto& c : cases) {
        context.gameIsStarted = c.started;
        context.gameIsPaused = c.paused;
        context.gameIsCompleted = c.completed;
        EXPECT_EQ(game->CanTurretShootBubble(), c.canShoot) << c.started << c.paused << c.completed;
    }
}

TEST_F(BubbleGameTest, TheRescueTimeOutLosesTheLevelOnlyThroughItsGates) {
    RunSetup();
    auto rescue = Param(BubbleGameModeType::SaveAlice);
    rescue->levelName = LevelName(1, 0);
    rescue->countDownStartTimeInSeconds = 1;
    game->StartGame(rescue);
    ASSERT_TRUE(RunUntilStarted());
    ASSERT_NE(game->m_saveAliceManager, nullptr);
    BubbleGameContext& context = *game->m_gameContext;

    context.gameIsPaused = true;
    // 70 running frames are enough to use up the one-second countdown further down, so 90 would be
    // ample here if the pause did not stop it.
    StepFrames(90);
    EXPECT_FALSE(game->m_saveAliceManager->IsTimeout()) << "a paused level's time stands still";
    context.gameIsPaused = false;
    // The fixture's address is the key of the lock, and the removal below must pass the same one.
    // While the lock is held the time-out is reached but the loss waits; one frame after its
    // release the lose sequence pauses the level, and completion follows later.
    bubbleSystem->AddBusyLock(this);
    StepFrames(70);
    EXPECT_TRUE(game->m_saveAliceManager->IsTimeout());
    EXPECT_FALSE(context.gameIsCompleted) << "the board is busy";
    bubbleSystem->RemoveBusyLock(this);
    StepFrames(1);
    EXPECT_TRUE(context.gameIsPaused) << "the lose sequence holds the level";
    // The loss stands after the fail animation's waits (0.1 s and 1 s): no revive in the rescue mode.
    StepFrames(70);
    EXPECT_TRUE(context.gameIsCompleted);
    EXPECT_TRUE(context.gameIsPaused);
    EXPECT_EQ(context.levelResultStatus, Morvu::LevelResultStatus::Lose);
}

TEST_F(BubbleGameTest, TheClassicModeNeverTimesOut) {
    RunSetup();
    game->StartGame(Param());
    ASSERT_TRUE(RunUntilStarted());
    // Well beyond the 70 frames in which the rescue test's countdown runs out.
    StepFrames(120);
    EXPECT_FALSE(game->m_gameContext->gameIsCompleted);
}

TEST_F(BubbleGameTest, TheSceneStartsOnceAndStopsWithItsObjects) {
    int starts = 0;
    int stops = 0;
    Engine::Subscription onStart(BubbleGame::s_onSceneStartEvent, [&] { ++starts; });
    Engine::Subscription onStop(BubbleGame::s_onSceneStopEvent, [&] { ++stops; });
    game->OnSceneStart();
    // The second call finds the scene already started and must have no effect: one event, one
    // background change. After OnSceneStop the flag is down, so the third call below counts again
    // and brings back the game and the physics object.
    game->OnSceneStart();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(m_scene.Count("Background on"), 1);
    EXPECT_TRUE(BubbleGame::s_sceneIsStarted);
    game->OnSceneStop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(BubbleGame::s_sceneIsStarted);
    EXPECT_FALSE(game->enabled());
    EXPECT_FALSE(physics->gameObject()->activeSelf());
    EXPECT_FALSE(game->m_mainCharacter->gameObject()->activeSelf());
    EXPECT_EQ(m_scene.Count("RemoveAllRescuedBirds"), 1);
    game->OnSceneStart();
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(game->enabled());
    EXPECT_TRUE(physics->gameObject()->activeSelf());
}

TEST_F(BubbleGameTest, TheResetRunsInItsOrderAndForgetsTheLevelItem) {
    int resets = 0;
    Engine::Subscription onReset(game->m_onGameResetEvent, [&] {
        ++resets;
        // The handler writes into the scene's trace, which shows that the event fires after the
        // HUD reset and before the tutorials reset.
        m_scene.Add("GameResetEvent");
    });
    // The item, the aim time and the hint flag get values other than their reset state, so the
    // checks below would fail if ResetGame left them untouched.
    game->m_gameContext->levelItem = std::make_shared<Morvu::LevelItemData>();
    game->m_aimDuration = 2.0f;
    game->m_isFiveBubblesLeftHint = true;
    game->ResetGame();
    EXPECT_EQ(m_scene.trace, (std::vector<std::string>{"ResetHud", "GameResetEvent", "ResetTutorials",
                                                      "ResetFiveBubblesLeftHint", "ResetAlarm"}));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(game->m_gameContext->levelItem, nullptr);
    EXPECT_FLOAT_EQ(game->m_aimDuration, 0.0f);
    EXPECT_FALSE(game->m_isFiveBubblesLeftHint);
}

}  // namespace

namespace {

using namespace Morvu::BubbleGameNS;

// Adds nothing to the fixture; the resize test gets a suite name of its own.
class BubbleGameResizeTest : public BubbleGameTest {};

TEST_F(BubbleGameResizeTest, ALayoutForANewScreenKeepsTheLevelsBoardAndItsPlace) {
    RunSetup();
    game->StartGame(Param());
    ASSERT_TRUE(RunUntilStarted());
    const float before = scroller->GetBoardBottomPosition();
    m_scene.Clear();
    // Raises the event with the size the stage already has, so the board's bottom can be compared
    // with its old position. No frame is stepped before the checks: the new layout has to be
    // complete when Invoke returns, without the two-frame wait of the first set-up.
    Engine::Display::s_onResize.Invoke(540, 960);
    EXPECT_EQ(m_scene.Count("SetupTopBar"), 1) << "the stage is laid out again";
    EXPECT_EQ(m_scene.Count("SetupUI"), 1);
    EXPECT_EQ(board->m_bubbles.Count(), 3) << "the board keeps its bubbles";
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), before, 1e-3f);
}

}  // namespace
