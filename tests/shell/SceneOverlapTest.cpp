// A second scene start while the map is starting the next level by itself (play-next, as after a win): the
// later start wins, nothing crashes and no scene is shown twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/BubbleGameContext.h"
#include "core/GameSceneManager.h"
#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "play/BubbleGame.h"
#include "shell/App.h"
#include "shell/AppScene.h"
#include "shell/BubbleSceneManager.h"
#include "shell/EntrySceneManager.h"
#include "shell/LevelSceneManager.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Engine;
using namespace Morvu;
using namespace Morvu::BubbleGameNS;

int LoadedScenesNamed(const std::string& name) {
    int count = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (const Scene* scene = SceneManager::GetSceneAt(i); scene != nullptr && scene->name() == name) ++count;
    return count;
}

bool SwitchAtRest() {
    const GameSceneManager* scenes = GameSceneManager::Instance();
    return scenes != nullptr && scenes->m_currentScene() != nullptr && !scenes->m_isInTransition();
}

struct SecondStart {
    const char* name;
    std::function<void()> start;
    bool gameWins;  // else the map
    int level;      // the level the game plays when it wins
};

/// The program in the automatic level-test mode (the start panel answers by itself), a new player in
/// level 1.
class ProgramInLevelOne : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Init();
        App::s_autoLoadLevelTestMode = true;
        AppScene::Register();
        SceneManager::LoadSceneImmediate("App");
        ASSERT_TRUE(Runtime::RunUntil([] { return EntrySceneManager::s_entryScene == nullptr && LevelTakesInput(); }, 3000));
    }
    void TearDown() override {
        App::s_autoLoadLevelTestMode = false;
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }
    static bool LevelTakesInput() {
        const BubbleGame* game = BubbleGame::Instance();
        return SwitchAtRest() && game != nullptr && BubbleGame::s_sceneIsStarted && game->m_gameContext->gameIsStarted &&
               !game->m_gameContext->gameIsPaused;
    }
    static void ExpectOnlyTheLevelPlaying(int level) {
        ASSERT_TRUE(SwitchAtRest());
        EXPECT_EQ(LoadedScenesNamed(BubbleSceneManager::kSceneName), 1);
        EXPECT_EQ(GameSceneManager::Instance()->m_currentScene(), BubbleSceneManager::Instance());
        EXPECT_TRUE(BubbleGame::s_sceneIsStarted);
        const BubbleGameContext& context = *BubbleGame::Instance()->m_gameContext;
        EXPECT_EQ(context.levelName, LevelName(0, level));
        EXPECT_TRUE(context.gameIsStarted);
        EXPECT_FALSE(context.gameIsPaused);
    }

    TestSupport::TempDataFolder m_data;
    LogCapture m_log;
};

/// The level goes back to the map asking for the next one, and the test catches the frame in which the
/// map's own start of it is switching to the game scene.
class SceneOverlapTest : public ProgramInLevelOne, public ::testing::WithParamInterface<SecondStart> {
protected:
    void SetUp() override {
        ProgramInLevelOne::SetUp();
        if (HasFatalFailure()) return;
        BubbleGame::Instance()->GotoLevelMap(true, false);
        ASSERT_TRUE(Runtime::RunUntil([this] { return m_log.ContainsFragment("Start level from the map"); }, 3000));
        ASSERT_TRUE(GameSceneManager::Instance()->m_isInTransition());
    }
};

TEST_P(SceneOverlapTest, TheLaterStartWinsWithOneSceneOfEachShown) {
    const SecondStart& second = GetParam();
    second.start();
    // Long enough for both starts and the level's own start sequence to be through.
    Runtime::RunFrames(60 * 15);

    EXPECT_EQ(LoadedScenesNamed(LevelSceneManager::kSceneName), 1);
    if (second.gameWins) {
        ExpectOnlyTheLevelPlaying(second.level);
        EXPECT_FALSE(LevelSceneManager::s_sceneIsStarted) << "the map gave way to the level";
    } else {
        ASSERT_TRUE(SwitchAtRest());
        EXPECT_EQ(GameSceneManager::Instance()->m_currentScene(), LevelSceneManager::Instance());
        EXPECT_TRUE(LevelSceneManager::s_sceneIsStarted);
        EXPECT_FALSE(BubbleGame::s_sceneIsStarted) << "the level gave way to the map";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SecondStarts, SceneOverlapTest,
    ::testing::Values(SecondStart{"AnotherLevel", [] { App::Instance()->ShowBubbleGameScene(LevelName(0, 2), {}, 0); }, true, 2},
                      SecondStart{"TheNewLevelLeavesForTheMap", [] { BubbleGame::Instance()->GotoLevelMap(false, false); }, false, 0}),
    [](const ::testing::TestParamInfo<SecondStart>& info) { return std::string(info.param.name); });

TEST_F(ProgramInLevelOne, ALeaveAskedForTwiceLeavesOnceAndTheNextLevelStaysInPlay) {
    BubbleGame* game = BubbleGame::Instance();
    game->GotoLevelMap(false, false);
    Runtime::Frame();
    game->GotoLevelMap(false, false);
    ASSERT_TRUE(Runtime::RunUntil([] { return SwitchAtRest() && !BubbleGame::s_sceneIsStarted && LevelSceneManager::s_sceneIsStarted; }, 600));
    Runtime::RunFrames(60);

    App::Instance()->ShowBubbleGameScene(LevelName(0, 2), {}, 0);
    ASSERT_TRUE(Runtime::RunUntil(LevelTakesInput, 60 * 15));
    Runtime::RunFrames(60 * 5);
    ExpectOnlyTheLevelPlaying(2);
}

}  // namespace
