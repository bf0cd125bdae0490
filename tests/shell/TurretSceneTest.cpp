// The game scene as the program builds it: the turret shows its shots and their count, a click on the swap
// button swaps them, and a drag on the aiming area fires the front one.
#include <gtest/gtest.h>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/PlayerAimInput.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"
#include "view/BoardPresentation.h"
#include "view/BubbleHud.h"
#include "view/EffectManager.h"
#include "view/NumberToastEffectManager.h"
#include "tests/support/GameSceneStart.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2;

// The queue starts with three different colours, so the front shot tells which one is loaded: 1 at
// first, 2 after a swap. The count of 12 is the base for the other numbers: 11 after one shot, 14
// after two rewards.
constexpr const char* kLevel = R"({"bubbleColors":[1,2,3],"ballCount":12,"shootQueue":[1,2,3],"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":2},
    {"pos":{"x":1,"y":0},"kindType":1,"color":3}]})";

class TurretSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = TestSupport::StartGameScene(kLevel);
        ASSERT_NE(game, nullptr);
        // A started level isn't enough, because the aiming input may still be off and the injected
        // pointer events would then do nothing.
        ASSERT_TRUE(Engine::Runtime::RunUntil(
            [this] { return game->m_gameContext->gameIsStarted && game->m_aimInput->inputEnable(); }, 1200));
        turret = game->m_turret;
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    // Turns a world position into the point to press, dropping the depth. It goes through the main
    // camera, so it can be used only once the scene is loaded.
    static Vector2 Screen(Engine::Vector3 world) {
        const Engine::Vector3 p = Engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    BubbleGame* game = nullptr;
    BubbleTurret* turret = nullptr;
};

TEST_F(TurretSceneTest, TheTurretShowsItsShotsAndTheCount) {
    EXPECT_TRUE(turret->IsSlotHasBubble(0));
    EXPECT_TRUE(turret->IsSlotHasBubble(1));
    EXPECT_EQ(turret->GetReadyShootBubbleDef()->color, 1);
    // The count includes the shots already sitting in the slots: both are filled and the label
    // still reads 12.
    EXPECT_EQ(turret->m_playerBubbleCountLabel->text(), "12");
    EXPECT_TRUE(turret->m_playerBubbleCountLabel->gameObject()->activeInHierarchy());
}

TEST_F(TurretSceneTest, AClickOnTheSwapButtonSwaps) {
    Engine::Button* swap = static_cast<BubbleHud*>(game->m_hud)->m_swapButton;
    ASSERT_NE(swap, nullptr);
    // The swap button comes back once the bottom controls have slid in.
    ASSERT_TRUE(Engine::Runtime::RunUntil([swap] { return swap->gameObject()->activeInHierarchy(); }, 60));
    // The click lands on the centre of the turret's ring and goes through the pointer input, not
    // through the button's handler. This also proves that the button covers the ring and that
    // nothing above it takes the press.
    const Vector2 at = Screen(turret->m_ringEffect->GetCenterPosition());
    // Press and release are queued at one point with no frame between them, which makes a click
    // with no drag in it.
    Engine::Input::InjectPointerDown(at);
    Engine::Input::InjectPointerUp(at);
    // Half a second for the swap to run its course, after which the bubble system must be at rest
    // again.
    Engine::Runtime::RunFrames(30);
    EXPECT_EQ(turret->switchSlotCount(), 1);
    EXPECT_EQ(turret->GetReadyShootBubbleDef()->color, 2);
    EXPECT_FALSE(game->m_bubbleSystem->IsBusy());
}

TEST_F(TurretSceneTest, ADragUpOnTheAimingAreaFiresTheFrontShot) {
    // Taken before the shot, so all the points of the drag are measured from the same place. They
    // lie two to three units above the slot, away from the swap button at the turret.
    const Engine::Vector3 front = turret->GetSlotPosition(0);
    Engine::Input::InjectPointerDown(Screen(front + Engine::Vector3{1.0f, 2.0f, 0.0f}));
    // A frame is run after each pointer event so that press, move and release are handled one by
    // one as a real drag, with the aim following the move before the release fires.
    Engine::Runtime::Frame();
    Engine::Input::InjectPointerMove(Screen(front + Engine::Vector3{-1.0f, 3.0f, 0.0f}));
    Engine::Runtime::Frame();
    Engine::Input::InjectPointerUp(Screen(front + Engine::Vector3{-1.0f, 3.0f, 0.0f}));
    Engine::Runtime::Frame();
    EXPECT_FALSE(turret->IsSlotHasBubble(0));
    // The gesture begins near the turret, so this makes sure that it wasn't also taken for a swap.
    EXPECT_EQ(turret->switchSlotCount(), 0);
    // One frame after the release the shot is still under way, which keeps the bubble system busy.
    // The count has already dropped from 12 to 11.
    EXPECT_TRUE(game->m_bubbleSystem->IsBusy());
    EXPECT_EQ(turret->GetBubbleCount(), 11);
}

TEST_F(TurretSceneTest, ARewardShowsItsToastThroughTheEffectManager) {
    auto* presentation = dynamic_cast<BoardPresentation*>(game->m_bubbleSystem->m_presentation);
    ASSERT_NE(presentation, nullptr);
    NumberToastEffectManager* toasts = presentation->m_effectManager->m_numberToastEffectManager;
    ASSERT_NE(toasts, nullptr);
    // Two rewards in the same frame must share one toast whose number adds up, 1 + 1 = 2, instead
    // of stacking two toasts. The bubbles themselves are counted at once, 12 + 2 = 14.
    turret->RewardPlayerWithBubble(1);
    turret->RewardPlayerWithBubble(1);
    ASSERT_EQ(toasts->m_effects.size(), 1u);
    EXPECT_EQ(toasts->m_effects[0]->number(), 2);
    EXPECT_EQ(turret->GetBubbleCount(), 14);
}

}  // namespace
