// Whole levels in the game scene the program builds, played with the pointer as a player would: drag up on
// the aiming area and let go; the shots fly, match, drop and score, and the level ends won or lost.
#include <gtest/gtest.h>

#include <string>

#include "board/Board.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleView.h"
#include "board/PlayerBubbleInfo.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "board/BubbleScoreController.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/core/Log.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "play/BubbleGame.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "play/PlayerAimInput.h"
#include "core/ScenePanelManager.h"
#include "play/RevivePanel.h"
#include "shell/BubbleGameScene.h"
#include "view/LevelScene.h"
#include "shell/BubbleSceneManager.h"
#include "support/RenderedFrame.h"
#include "tests/support/GameSceneStart.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2;
using Engine::Vector3;

// Three reds in the top row: a red shot straight up lands under the middle one and pops all four.
constexpr const char* kWinLevel = R"({"bubbleColors":[1],"ballCount":5,"shootQueue":[1,1],"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":1,"y":0},"kindType":1,"color":1}]})";
// Two bubbles at the row's ends and two shots straight up, which never make three of a colour.
constexpr const char* kLoseLevel = R"({"bubbleColors":[1,2],"ballCount":2,"shootQueue":[1,1],"bubbles":[
    {"pos":{"x":-5,"y":0},"kindType":1,"color":1},
    {"pos":{"x":5,"y":0},"kindType":1,"color":2}]})";

class PlayLevelSceneTest : public ::testing::Test {
protected:
    void Start(const char* level) {
        game = TestSupport::StartGameScene(level);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(Engine::Runtime::RunUntil(
            [this] { return game->m_gameContext->gameIsStarted && game->m_aimInput->inputEnable() && !game->IsBusy(); },
            2400));
        turret = game->m_turret;
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    static Vector2 Screen(Vector3 world) {
        const Vector3 p = Engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// A drag up from above the turret's front slot towards `aim` (relative to the slot), released there.
    void DragAndRelease(Vector3 aim) {
        const Vector3 front = turret->GetSlotPosition(0);
        Engine::Input::InjectPointerDown(Screen(front + Vector3{0.0f, 1.5f, 0.0f}));
        Engine::Runtime::Frame();
        Engine::Input::InjectPointerMove(Screen(front + aim));
        Engine::Runtime::Frame();
        Engine::Input::InjectPointerUp(Screen(front + aim));
        Engine::Runtime::Frame();
    }
    bool RunUntilCalm(int maxFrames = 2400) {
        return Engine::Runtime::RunUntil([this] { return !game->IsBusy(); }, maxFrames);
    }

    Engine::LogCapture log;
    BubbleGame* game = nullptr;
    BubbleTurret* turret = nullptr;
};

TEST_F(PlayLevelSceneTest, AShotStraightUpPopsTheRedsAndTheLevelIsWon) {
    Start(kWinLevel);
    DragAndRelease({0.0f, 4.0f, 0.0f});
    EXPECT_TRUE(game->m_bubbleMovement->IsRunning());
    EXPECT_EQ(turret->GetBubbleCount(), 4);
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return log.Contains("Level won"); }, 2400));
    EXPECT_FALSE(log.Contains("Level lost: out of bubbles"));
    EXPECT_EQ(game->m_board()->m_bubbles.Count(), 0);
    EXPECT_GT(game->m_bubbleSystem->m_scoreController->m_score, 0);
    // The result is recorded once the win sequence has emitted the shots left.
    ASSERT_TRUE(Engine::Runtime::RunUntil(
        [this] { return game->m_gameContext->levelResultStatus != Morvu::LevelResultStatus::None; }, 2400));
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Win);
}

TEST_F(PlayLevelSceneTest, ShotsThatNeverMatchUseUpTheSupplyAndTheLevelIsLost) {
    Start(kLoseLevel);
    DragAndRelease({0.0f, 4.0f, 0.0f});
    ASSERT_TRUE(RunUntilCalm());
    EXPECT_FALSE(game->m_gameContext->gameIsCompleted);
    EXPECT_EQ(turret->GetBubbleCount(), 1);
    DragAndRelease({0.5f, 4.0f, 0.0f});
    // Out of shots, the revive panel asks first; declined, the loss stands.
    Morvu::ScenePanelManager* panels = static_cast<LevelScene&>(game->levelScene()).m_scenePanelManager;
    RevivePanel* revive = nullptr;
    ASSERT_TRUE(Engine::Runtime::RunUntil(
        [&] { return (revive = panels->GetActivePanel<RevivePanel>()) != nullptr && revive->IsShowCompleted(); }, 2400));
    EXPECT_FALSE(log.Contains("Level lost: out of bubbles"));
    revive->OnCloseClick();
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return log.Contains("Level lost: out of bubbles"); }, 2400));
    EXPECT_FALSE(log.Contains("Level won"));
    EXPECT_EQ(game->m_board()->m_bubbles.Count(), 4);
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Lose);
}

TEST_F(PlayLevelSceneTest, NoShotIsTakenWhileOneFlies) {
    Start(kLoseLevel);
    DragAndRelease({0.0f, 4.0f, 0.0f});
    ASSERT_TRUE(game->m_bubbleMovement->IsRunning());
    DragAndRelease({1.0f, 4.0f, 0.0f});
    EXPECT_EQ(turret->GetBubbleCount(), 1);
    ASSERT_TRUE(RunUntilCalm());
    EXPECT_EQ(turret->GetBubbleCount(), 1);
    EXPECT_FALSE(game->m_gameContext->gameIsCompleted);
}

TEST_F(PlayLevelSceneTest, TheFlyingShotIsDrawnBetweenTheTurretAndTheBoard) {
    Start(kWinLevel);
    DragAndRelease({0.0f, 4.0f, 0.0f});
    Engine::Runtime::RunFrames(8);
    ASSERT_TRUE(game->m_bubbleMovement->IsRunning());
    const PlayerBubbleInfo* shot = game->m_bubbleSystem->m_context.playerBubble.get();
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->bubbleView, nullptr);
    const Vector3 at = shot->bubbleView->transform().position();
    EXPECT_GT(at.y, turret->GetSlotPosition(0).y + 1.0f);
    Testing::RenderedFrame frame;
    ASSERT_TRUE(frame.ok());
    // Something is drawn where the shot flies: not the scene's plain background.
    const Engine::Color background{0.08f, 0.10f, 0.16f, 1.0f};
    EXPECT_FALSE(Testing::RenderedFrame::Near(frame.AtScreen(Screen(at)), background, 0.05f));
}

}  // namespace
