// The first level played in the program as a new player meets it: from the boot scene into level 1, shots
// dragged and let go until the level is won, then the win panel with its stars, score and chest bar, and
// Next into level 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/BubbleGameContext.h"
#include "core/GameSceneManager.h"
#include "data/LevelChestSystem.h"
#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/PlayerAimInput.h"
#include "shell/AppScene.h"
#include "shell/BubbleSceneManager.h"
#include "shell/EntrySceneManager.h"
#include "tests/support/TempFolder.h"
#include "view/WinPanel.h"

namespace {

using namespace Engine;
using namespace Morvu;
using namespace Morvu::BubbleGameNS;

// Drives the whole program through injected pointer events and hand-stepped frames, with no direct
// calls into the turret. Each test starts the runtime afresh and shuts it down after. Waits poll a
// condition under a frame budget, so a stalled scene, shot or panel fails the test instead of
// hanging it.
class WinLevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Init(); }
    void TearDown() override {
        Runtime::Shutdown();
        // Scene registrations are static, so they are dropped here or they would carry over into
        // the next test.
        SceneManager::ClearRegistry();
    }
    static Vector2 Screen(Vector3 world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// A drag up from above the turret's front slot towards `aim` (relative to the slot), let go there.
    static void Shoot(const BubbleTurret& turret, Vector3 aim) {
        // Read once, so press, drag and release share one origin even though frames run between
        // them. Each event gets its own frame, so the game meets them as separate steps of one
        // gesture.
        const Vector3 front = turret.GetSlotPosition(0);
        Input::InjectPointerDown(Screen(front + Vector3{0.0f, 1.5f, 0.0f}));
        Runtime::Frame();
        Input::InjectPointerMove(Screen(front + aim));
        Runtime::Frame();
        Input::InjectPointerUp(Screen(front + aim));
        Runtime::Frame();
    }

    // A fixture member, so it is built before SetUp and destroyed after TearDown: the folder
    // outlasts the runtime.
    TestSupport::TempDataFolder m_data;
};

TEST_F(WinLevelSceneTest, WinningTheFirstLevelShowsTheWinPanelAndNextPlaysTheSecond) {
    LogCapture log;
    AppScene::Register();
    SceneManager::LoadSceneImmediate("App");
    ASSERT_TRUE(Runtime::RunUntil(
        [] {
            // Null until the manager exists, hence the check before its use below.
            const GameSceneManager* scenes = GameSceneManager::Instance();
            return EntrySceneManager::s_entryScene == nullptr && scenes && scenes->m_currentScene() &&
                   scenes->m_currentScene() == BubbleSceneManager::Instance() && !scenes->m_isInTransition();
        },
        3000));
    BubbleGame* game = BubbleGame::Instance();
    ASSERT_NE(game, nullptr);
    // Level indices count from zero: (0, 0) is the level the win panel calls "Level 1".
    ASSERT_EQ(game->m_gameContext->levelName, LevelName(0, 0));

    // Aim up and a little to each side in turn until the level is won; a touch ends the first level's
    // swipe tutorial.
    const float aims[] = {0.0f, -1.2f, 1.2f, -2.4f, 2.4f};
    int shots = 0;
    while (!log.Contains("Level won") && shots < 40) {
        ASSERT_TRUE(Runtime::RunUntil(
            [game] {
                // Three reasons to stop waiting: the level is over, the tutorial wants a touch, or
                // the turret can take a shot.
                return game->m_gameContext->gameIsCompleted || game->levelScene().IsTutorialRunning() ||
                       (game->m_aimInput->inputEnable() && !game->IsBusy());
            },
            3000));
        // Completion may show before "Level won" is logged; the wait after the loop covers that
        // gap.
        if (game->m_gameContext->gameIsCompleted) break;
        if (game->levelScene().IsTutorialRunning()) {
            Runtime::RunFrames(30);
            Input::InjectPointerDown(Screen(game->m_turret->GetSlotPosition(0) + Vector3{0.0f, 3.0f, 0.0f}));
            Runtime::Frame();
            Input::InjectPointerUp(Screen(game->m_turret->GetSlotPosition(0) + Vector3{0.0f, 3.0f, 0.0f}));
            Runtime::Frame();
            ASSERT_TRUE(Runtime::RunUntil([game] { return !game->levelScene().IsTutorialRunning(); }, 600));
            // Back to the wait without counting a shot, so the tutorial touch uses up neither the
            // limit of 40 nor an aim.
            continue;
        }
        ASSERT_FALSE(log.Contains("Level lost: out of bubbles"));
        // The aims repeat every five shots: shot 0 goes straight up, shot 1 to -1.2, shot 5
        // straight up again. The 5 must match the length of aims.
        Shoot(*game->m_turret, {aims[shots % 5], 4.0f, 0.0f});
        ++shots;
    }
    ASSERT_TRUE(Runtime::RunUntil([&log] { return log.Contains("Level won"); }, 3000)) << shots << " shots";

    WinPanel* panel = nullptr;
    ASSERT_TRUE(Runtime::RunUntil(
        [&panel] {
            // Captured by reference, so the panel found by the last poll is the one checked below.
            panel = UIPanel::GetActivePanel<WinPanel>();
            return panel != nullptr && panel->IsShowCompleted() && panel->m_isStarAnimationCompleted && !panel->IsBusy();
        },
        60 * 30));
    Runtime::RunFrames(60);
    EXPECT_EQ(panel->m_levelNameValueLabel->text(), "Level 1");
    EXPECT_EQ(panel->m_levelChestLabel->text(), "1/4") << "the first of four levels to the first chest";
    EXPECT_EQ(LevelChestSystem::Instance()->GetLevel(), 0);
    EXPECT_GE(game->m_gameContext->stars, 1);
    // Unset or empty, the picture goes to the test's own data folder.
    const char* dir = std::getenv("MORVU_PICTURE_DIR");
    ASSERT_TRUE(Display::SaveFramePng((dir != nullptr && *dir != '\0' ? std::string(dir) : m_data.path()) + "/win_level_1.png"));

    panel->m_nextButton->onClick.Invoke();
    // The same game object is read across the change of level; the name alone is not enough, the
    // level must also have started.
    ASSERT_TRUE(Runtime::RunUntil([game] { return game->m_gameContext->levelName == LevelName(0, 1) && game->m_gameContext->gameIsStarted; },
                                  60 * 30));
    EXPECT_EQ(UIPanel::GetActivePanel<WinPanel>(), nullptr);
}

}  // namespace
