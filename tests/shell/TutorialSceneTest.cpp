// The start-of-level tutorials in the game scene the program builds, played with the pointer: each step
// spotlights its target, ends on the press it waits for and does what a click would have done.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/RectTransform.h"
#include "board/BoosterInfo.h"
#include "data/GameConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "board/Stage.h"
#include "play/BoosterManager.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleTagDef.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/PhysicsIndicatorController.h"
#include "play/PlayerAimInput.h"
#include "play/ShooterIndicatorDrawer.h"
#include "shell/App.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"
#include "support/GameSceneStart.h"
#include "view/LevelScene.h"
#include "view/TutorialManager.h"
#include "view/TutorialPanel.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2;
using Engine::Vector3;
using Morvu::LevelName;

// Two colours in the top row, and shots of both, so that a swap changes the front shot.
constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":20,"shootQueue":[1,2,1,2],"bubbles":[
    {"pos":{"x":-4,"y":0},"kindType":1,"color":1},
    {"pos":{"x":4,"y":0},"kindType":1,"color":2}]})";
// Two gems hanging under a row of colour bubbles, well below the top bar.
constexpr const char* kGemLevel = R"({"bubbleColors":[1,2],"ballCount":20,"shootQueue":[1,2],"bubbles":[
    {"pos":{"x":-2,"y":0},"kindType":1,"color":1},
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":2},
    {"pos":{"x":1,"y":0},"kindType":1,"color":2},
    {"pos":{"x":-2,"y":-1},"kindType":25,"color":1},
    {"pos":{"x":1,"y":-1},"kindType":25,"color":2}]})";

// Each test calls Load, may then alter the scene or the tutorial lists, and calls Start to begin a
// level. Steps are found by their panel class and driven with injected presses. Level names count
// from zero within their group, so LevelName(0, 12) is level 13.
class TutorialSceneTest : public ::testing::Test {
protected:
    // Kept apart from Start so that a test can replace lists or add components before any tutorial
    // is chosen. A failed assertion leaves only this helper, so the pointers after it stay null.
    void Load() {
        game = TestSupport::LoadGameScene();
        ASSERT_NE(game, nullptr);
        scene = dynamic_cast<LevelScene*>(game->m_scene);
        ASSERT_NE(scene, nullptr);
        tutorials = scene->m_tutorialManager;
        ASSERT_NE(tutorials, nullptr);
    }
    // Can be called again on the same loaded scene, which is how the replay and the lone-step
    // checks work. The level text matters only to steps that look for something on the board, such
    // as the gems.
    void Start(LevelName name, const char* level = kLevel) {
        auto param = std::make_shared<BubbleGameStartParam>();
        param->levelName = name;
        param->levelDef = BubbleLevelDef::FromJsonText(level, "test level");
        ASSERT_NE(param->levelDef, nullptr);
        game->StartGame(param);
    }
    void TearDown() override {
        // The flag is static and is set by one of the tests. Clearing it here keeps it from
        // switching off the tutorials of the next test, even when that test failed halfway.
        Morvu::App::s_autoLoadLevelTestMode = false;
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    /// Runs until a step of class T is open and waiting for its press.
    template <typename T>
    T* RunToStep(int maxFrames = 2400) {
        T* step = nullptr;
        // The pointer is looked up afresh in every frame, since a panel of an earlier step may
        // have gone. An active panel isn't enough: it must also be in its opened state, because a
        // press during the opening could be lost.
        Engine::Runtime::RunUntil(
            [&step] {
                step = Morvu::UIPanel::GetActivePanel<T>();
                return step != nullptr && step->m_state == Morvu::UIPanel::State::Opened;
            },
            maxFrames);
        // The game keeps running for these 40 frames. A test that needs the moments right after a
        // step appears, as the one on the growing holes does, has to wait for them in its own way.
        if (step != nullptr) Engine::Runtime::RunFrames(40);
        return step;
    }
    // The started flag and the aiming input are asked for together. Many tests use this as proof
    // that a finished tutorial has given the level back to the player.
    bool RunUntilStarted() {
        return Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsStarted && game->m_aimInput->inputEnable(); },
                                         2400);
    }
    static Vector2 Screen(Vector3 world) {
        const Vector3 p = Engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// The screen point in the middle of a rectangle of a panel (the panels' canvases stand on the camera).
    static Vector2 Centre(Engine::RectTransform& rect) {
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle whatever the size
        // or pivot: (0, 0) and (4, 2) give (2, 1).
        return Screen((corners[0] + corners[2]) * 0.5f);
    }
    // Down and up fall in separate frames, so a step that waits for either of them sees it. By the
    // time this returns both have been handled, and a test can check the step's completion
    // straight away.
    static void Press(Vector2 screen) {
        Engine::Input::InjectPointerDown(screen);
        Engine::Runtime::Frame();
        Engine::Input::InjectPointerUp(screen);
        Engine::Runtime::Frame();
    }

    // Built before Load runs, so messages logged while the scene loads or the level starts are
    // caught too.
    Engine::LogCapture log;
    BubbleGame* game = nullptr;
    LevelScene* scene = nullptr;
    TutorialManager* tutorials = nullptr;
};

TEST_F(TutorialSceneTest, TheFirstLevelSweepsTheAimUntilThePlayerTouchesTheScreen) {
    Load();
    Start(LevelName(0, 0));
    auto* step = RunToStep<Tutorial_Swipe>();
    ASSERT_NE(step, nullptr);
    // A reference to the live input data, while `before` below is a copy. That is why reading
    // `aim.dir` again after 20 frames shows whether the sweep has moved it.
    const InputData& aim = game->m_aimInput->inputData();
    EXPECT_TRUE(aim.isDown);
    const Vector2 before = aim.dir;
    Engine::Runtime::RunFrames(20);
    EXPECT_NE(aim.dir.x, before.x);
    // The level waits behind the tutorial: it may not count as started while the step is open.
    EXPECT_FALSE(game->m_gameContext->gameIsStarted);
    // The closing press also goes down and up on the screen like a shot would. The count is kept
    // to prove that it ends the step without firing a bubble.
    const int shots = game->m_turret->GetBubbleCount();

    Press({40.0f, 40.0f});
    EXPECT_TRUE(step->m_isCompleted);
    EXPECT_FALSE(game->m_aimInput->inputData().isDown);
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(game->m_turret->GetBubbleCount(), shots);
    EXPECT_EQ(Morvu::UIPanel::GetActivePanel<TutorialPanel>(), nullptr);
}

TEST_F(TutorialSceneTest, TheSweepLiftsTheAimPreviewAboveTheShadeAndPutsItBackAfterwards) {
    Load();
    Engine::GameObject* drawerObject = game->m_physicsIndicatorController->m_drawer->gameObject();
    // The preview gets a sorting group with values unlike those of the sweep, Foreground and 7
    // against UI and 1, so putting them back can't be mistaken for leaving them unchanged.
    auto* own = drawerObject->AddComponent<Engine::SortingGroup>();
    own->setSortingLayerName("Foreground");
    own->setSortingOrder(7);
    Start(LevelName(0, 0));
    ASSERT_NE(RunToStep<Tutorial_Swipe>(), nullptr);
    Engine::SortingGroup* drawer = drawerObject->GetComponentInChildren<Engine::SortingGroup>(true);
    // The step must borrow the group already there and not add a second one beside it.
    ASSERT_EQ(drawer, own);
    EXPECT_EQ(drawer->sortingLayerName(), "UI");
    EXPECT_EQ(drawer->sortingOrder(), 1);
    Engine::SortingGroup* turretGroup = game->m_turret->gameObject()->GetComponent<Engine::SortingGroup>();
    ASSERT_NE(turretGroup, nullptr);
    // Order 2 against the preview's 1 keeps the turret drawn over the start of the aim line while
    // both are lifted.
    EXPECT_EQ(turretGroup->sortingOrder(), 2);

    Press({40.0f, 40.0f});
    // The old values are back as soon as the press has been handled, with no further frame needed.
    EXPECT_EQ(drawer->sortingLayerName(), "Foreground");
    EXPECT_EQ(drawer->sortingOrder(), 7);
    // A destroyed component goes away at the end of a frame, so the turret's temporary group can
    // be checked only after one more.
    Engine::Runtime::Frame();
    EXPECT_EQ(game->m_turret->gameObject()->GetComponent<Engine::SortingGroup>(), nullptr);
}

TEST_F(TutorialSceneTest, AnAimPreviewWithoutASortingGroupOfItsOwnIsLiftedForTheSweepOnly) {
    Load();
    Engine::GameObject* drawerObject = game->m_physicsIndicatorController->m_drawer->gameObject();
    // A precondition for the test: if the preview came with a group of its own, the sweep would
    // borrow that one and nothing would be added or removed.
    ASSERT_EQ(drawerObject->GetComponentInChildren<Engine::SortingGroup>(true), nullptr);
    Start(LevelName(0, 0));
    ASSERT_NE(RunToStep<Tutorial_Swipe>(), nullptr);
    Engine::SortingGroup* lifted = drawerObject->GetComponentInChildren<Engine::SortingGroup>(true);
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->sortingLayerName(), "UI");
    EXPECT_EQ(lifted->sortingOrder(), 1);
    Press({40.0f, 40.0f});
    Engine::Runtime::Frame();
    // The group was made for the sweep, so it has to be removed and not just reset, or the preview
    // would go on sorting differently in play.
    EXPECT_EQ(drawerObject->GetComponentInChildren<Engine::SortingGroup>(true), nullptr);
}

TEST_F(TutorialSceneTest, TheReflectionStrokeRunsOneUnitInsideTheBoardsLeftEdge) {
    Load();
    Start(LevelName(0, 3));
    auto* step = RunToStep<Tutorial_Reflection>();
    ASSERT_NE(step, nullptr);
    // The heights are measured from the lower edge of the board, so the expected range of 2.0 to
    // 4.5 doesn't depend on where the board stands.
    const float edge = game->m_stage->m_boardWorldBounds.min().y;
    // Start values outside any possible height, so the first sample replaces both.
    float low = 1e9f, high = -1e9f;
    // 240 frames are four seconds. One stroke up and down takes 2 x 2.5 / 1.5, about 3.3 seconds,
    // so both ends are reached wherever the sampling begins.
    for (int i = 0; i < 240; ++i) {
        // Checked in every frame, because the stroke has to stay upright along its whole way and
        // not only at its ends.
        EXPECT_NEAR(step->m_curPos.x, game->m_stage->m_boardWorldBounds.min().x + 1.0f, 1e-4f);
        low = std::min(low, step->m_curPos.y - edge);
        high = std::max(high, step->m_curPos.y - edge);
        Engine::Runtime::Frame();
    }
    // At 1.5 units a second the 2.5-unit stroke goes up and down within four seconds.
    EXPECT_NEAR(low, 2.0f, 0.05f);
    EXPECT_NEAR(high, 4.5f, 0.05f);
    EXPECT_TRUE(game->m_aimInput->inputData().isDown);
    Press({40.0f, 40.0f});
    EXPECT_TRUE(step->m_isCompleted);
    EXPECT_FALSE(game->m_aimInput->inputData().isDown);
    EXPECT_TRUE(RunUntilStarted());
}

TEST_F(TutorialSceneTest, TheSwapStepEndsOnlyOnAPressInsideItsHoleAndSwapsTheShots) {
    Load();
    Start(LevelName(0, 2));
    auto* step = RunToStep<Tutorial_SwapBubble>();
    ASSERT_NE(step, nullptr);
    const int front = game->m_turret->GetReadyShootBubbleDef()->color;
    // A point near the screen's edge, far from the hole. The step must survive it, which sets it
    // apart from the sweeps that end on any press.
    Press({20.0f, Engine::Display::height() - 20.0f});
    Engine::Runtime::RunFrames(5);
    EXPECT_FALSE(step->m_isCompleted);

    // The place is taken from the mask itself, so the test follows the hole wherever the layout
    // puts it.
    Press(Centre(*step->m_maskTransform));
    EXPECT_TRUE(step->m_isCompleted);
    ASSERT_TRUE(RunUntilStarted());
    // The press has to go through to the swap as well as close the step. The queue alternates
    // colours 1 and 2, so a swap is sure to change the front shot.
    EXPECT_NE(game->m_turret->GetReadyShootBubbleDef()->color, front);
}

TEST_F(TutorialSceneTest, TheGemsStepOpensAHoleOnEveryGemAndIgnoresContinueWhileTheyGrow) {
    Load();
    Start(LevelName(0, 6), kGemLevel);
    Tutorial_CollectableBubble* step = nullptr;
    // Waits only until the dialog is switched on. RunToStep would let another 40 frames pass, and
    // the holes would be fully grown before the early press could be tried.
    ASSERT_TRUE(Engine::Runtime::RunUntil(
        [&step] {
            step = Morvu::UIPanel::GetActivePanel<Tutorial_CollectableBubble>();
            return step != nullptr && step->m_dialogTransform->gameObject()->activeSelf();
        },
        2400));
    // One hole for each of the two bubbles of kind 25 in the gem level. The colour bubbles above
    // them get none.
    ASSERT_EQ(step->m_holes.size(), 2u);
    // Pressed while the holes are still growing, so it must be ignored. The 40 frames after it let
    // them reach full scale, and the same press then ends the step.
    step->m_continueButton->onClick.Invoke();
    Engine::Runtime::RunFrames(40);
    EXPECT_FALSE(step->m_isCompleted);
    for (Engine::RectTransform* hole : step->m_holes) EXPECT_FLOAT_EQ(hole->transform().localScale().x, 1.0f);

    step->m_continueButton->onClick.Invoke();
    Engine::Runtime::Frame();
    EXPECT_TRUE(step->m_isCompleted);
    EXPECT_TRUE(RunUntilStarted());
}

TEST_F(TutorialSceneTest, TheGemsStepOfALevelWithoutGemsEndsByItself) {
    Load();
    // This is the level number of the gems step, but with the default level text, which has no gem
    // in it. With nothing to point at, the step must not hold up the start or leave the running
    // flag set.
    Start(LevelName(0, 6));
    EXPECT_TRUE(RunUntilStarted());
    EXPECT_FALSE(tutorials->m_isRunningTutorial);
}

TEST_F(TutorialSceneTest, ANewBoosterIsFreeForTheLevelAndAPressInItsHoleLoadsIt) {
    Load();
    Start(LevelName(0, 8));
    auto* step = RunToStep<Tutorial_BoosterExplain>();
    ASSERT_NE(step, nullptr);
    InventoryBooster* rainbow = game->m_boosterManager->GetInventoryBooster(Morvu::GameItemName::Name::Rainbow);
    ASSERT_NE(rainbow, nullptr);
    // Unlimited for this level, so trying the booster as the step asks costs the player nothing
    // from the stock.
    EXPECT_TRUE(rainbow->IsUnlimitedMode());
    EXPECT_FALSE(rainbow->IsLocked());
    EXPECT_EQ(step->m_descLabel->text(), "The Rainbow takes the colour it touches. It is free in this level: tap it!");
    Press({20.0f, Engine::Display::height() - 20.0f});
    EXPECT_FALSE(step->m_isCompleted);
    // A press outside the hole may neither close the step nor set the booster off, so both are
    // checked.
    EXPECT_FALSE(game->IsUsingBooster());

    Press(Centre(*step->m_maskTransform));
    EXPECT_TRUE(step->m_isCompleted);
    EXPECT_TRUE(game->IsUsingBooster());
    ASSERT_TRUE(RunUntilStarted());
    // Read after the level has started: the booster chosen during the tutorial must still be in
    // the front slot when the player takes over.
    const BubbleDef* loaded = game->m_turret->GetReadyShootBubbleDef();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kindType, BubbleKind::Type::Rainbow);
}

TEST_F(TutorialSceneTest, TheEnergyBoosterIsExplainedAtItsUnlockAndAgainWhenItIsFirstFull) {
    Load();
    Start(LevelName(0, 5));
    auto* unlock = RunToStep<Tutorial_EnergyBooster_Unlock>();
    ASSERT_NE(unlock, nullptr);
    InventoryBooster* bomb = game->m_boosterManager->GetInventoryBooster(Morvu::GameItemName::Name::Bomb);
    ASSERT_NE(bomb, nullptr);
    // The manager remembers which booster it explained. The second part of the tutorial comes
    // later in play, when that booster is first full.
    EXPECT_EQ(tutorials->m_energyBoosterInfo, bomb->m_boosterInfo);
    EXPECT_FALSE(bomb->IsLocked());
    // Unlike the booster of the step before, this one isn't made free. It is unlocked and has to
    // be charged.
    EXPECT_FALSE(bomb->IsUnlimitedMode());
    // Any press ends the unlock step.
    Press({20.0f, Engine::Display::height() - 20.0f});
    EXPECT_TRUE(unlock->m_isCompleted);
    ASSERT_TRUE(RunUntilStarted());

    // Fills the energy directly and then reports it, in that order, so the handler finds a booster
    // that is already full.
    bomb->SetEnergyLevelFull();
    game->OnEneryBoosterFull(bomb);
    auto* full = RunToStep<Tutorial_EnergyBooster_Full>();
    ASSERT_NE(full, nullptr);
    // Aiming is shut off while the step is open, so a press outside the hole can't fire a shot
    // instead.
    EXPECT_FALSE(game->m_aimInput->inputEnable());
    Press({20.0f, Engine::Display::height() - 20.0f});
    EXPECT_FALSE(full->m_isCompleted);
    // This press both ends the step and loads the booster. The shooting step that follows depends
    // on it, since it explains a shot already in the turret.
    Press(Centre(*full->m_maskTransform));
    EXPECT_TRUE(full->m_isCompleted);

    auto* shoot = RunToStep<Tutorial_EnergyBooster_Shoot>();
    ASSERT_NE(shoot, nullptr);
    const BubbleDef* loaded = game->m_turret->GetReadyShootBubbleDef();
    ASSERT_NE(loaded, nullptr);
    // Checked by tag and not by kind, so it holds for whichever booster bubble the energy booster
    // loads.
    EXPECT_TRUE(BubbleDefExtension::HasAnyTag(*loaded, BubbleTagDef::Tag::Booster));
    Press({20.0f, Engine::Display::height() - 20.0f});
    EXPECT_TRUE(shoot->m_isCompleted);
    // The end of the last step has to do both: give the aiming back and clear the running flag.
    EXPECT_TRUE(Engine::Runtime::RunUntil([this] { return game->m_aimInput->inputEnable() && !tutorials->m_isRunningTutorial; }, 120));
}

TEST_F(TutorialSceneTest, ANewBubbleIsExplainedWithItsIconFromTheStreamingFolder) {
    Load();
    Start(LevelName(0, 12));
    auto* step = RunToStep<Tutorial_BubbleExplain>();
    ASSERT_NE(step, nullptr);
    // The sprite is asserted before its texture is read, because an icon that failed to load would
    // leave nothing to look at.
    ASSERT_NE(step->m_iconImage->sprite(), nullptr);
    EXPECT_EQ(step->m_iconImage->sprite()->texture()->width(), 256);
    // Full opacity matters along with the sprite, as a loaded but transparent icon would show
    // nothing.
    EXPECT_FLOAT_EQ(step->m_iconImage->color().a, 1.0f);
    EXPECT_EQ(step->m_descLabel->text(), "The Bomb blasts its neighbours when a match pops next to it.");
    EXPECT_FALSE(log.Contains("Tutorial icon cannot be read"));
    step->m_playButton->onClick.Invoke();
    Engine::Runtime::Frame();
    EXPECT_TRUE(step->m_isCompleted);
    EXPECT_TRUE(RunUntilStarted());
}

TEST_F(TutorialSceneTest, TwoStepsOfOneStartHaveHalfASecondBetweenThemAndALoneStepNone) {
    Load();
    Start(LevelName(0, 14));
    auto* booster = RunToStep<Tutorial_BoosterExplain>();
    ASSERT_NE(booster, nullptr);
    Press(Centre(*booster->m_maskTransform));
    ASSERT_TRUE(booster->m_isCompleted);
    // Taken once the press has been handled and the first step is complete, so the measured time
    // is the pause between the steps and not the time the first one was open.
    const float done = Engine::Time::time();
    ASSERT_TRUE(Engine::Runtime::RunUntil([] { return Morvu::UIPanel::GetActivePanel<Tutorial_BubbleExplain>() != nullptr; }, 240));
    // A lower bound only: the delay before the old panel is destroyed and the gap run one after
    // the other, and the new panel may take a little longer to appear.
    EXPECT_GE(Engine::Time::time() - done, TutorialManager::kDestroyDelaySeconds + TutorialManager::kGapSeconds);
    auto* explain = RunToStep<Tutorial_BubbleExplain>();
    ASSERT_NE(explain, nullptr);
    explain->m_playButton->onClick.Invoke();
    ASSERT_TRUE(RunUntilStarted());

    // Level 13 shows its explanation alone: no gap before it.
    Start(LevelName(0, 12));
    // The clock starts when the manager begins its run, not at Start, because the level's own
    // opening takes time before any tutorial.
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return tutorials->m_isRunningTutorial; }, 2400));
    const float begun = Engine::Time::time();
    ASSERT_TRUE(Engine::Runtime::RunUntil([] { return Morvu::UIPanel::GetActivePanel<Tutorial_BubbleExplain>() != nullptr; }, 240));
    // A tenth of a second is about six frames, well under the half-second gap, so a gap placed
    // before the lone step would fail here.
    EXPECT_LT(Engine::Time::time() - begun, 0.1f);
}

// Having seen a step isn't remembered: the same level started again in the same scene must open it
// again.
TEST_F(TutorialSceneTest, ReplayingALevelShowsItsStepAgain) {
    Load();
    Start(LevelName(0, 0));
    ASSERT_NE(RunToStep<Tutorial_Swipe>(), nullptr);
    Press({40.0f, 40.0f});
    ASSERT_TRUE(RunUntilStarted());
    Start(LevelName(0, 0));
    EXPECT_NE(RunToStep<Tutorial_Swipe>(), nullptr);
}

TEST_F(TutorialSceneTest, NoStepShowsInAnotherGroupOrInTheAutomaticLevelTest) {
    Load();
    // The first level of another group has the same index as the level with the sweep, so this
    // fails if the group isn't looked at.
    Start(LevelName(1, 0));
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(Morvu::UIPanel::GetActivePanel<TutorialPanel>(), nullptr);

    // Set after the first start, so the same loaded scene shows that the flag is read anew for
    // each level.
    Morvu::App::s_autoLoadLevelTestMode = true;
    Start(LevelName(0, 0));
    bool shown = false;
    Engine::Runtime::RunUntil(
        [this, &shown] {
            // Collects over all the frames: a panel that opened and closed again before the start
            // would escape a single check at the end.
            shown = shown || Morvu::UIPanel::GetActivePanel<TutorialPanel>() != nullptr;
            return game->m_gameContext->gameIsStarted;
        },
        2400);
    EXPECT_TRUE(game->m_gameContext->gameIsStarted);
    EXPECT_FALSE(shown);
}

TEST_F(TutorialSceneTest, TheBackKeyLeavesAStepAsItIs) {
    Load();
    Start(LevelName(0, 2));
    auto* step = RunToStep<Tutorial_SwapBubble>();
    ASSERT_NE(step, nullptr);
    Engine::Input::InjectKey(Engine::KeyCode::Escape);
    Engine::Runtime::RunFrames(5);
    EXPECT_FALSE(step->m_isCompleted);
    // Compares with the very panel found before, so closing it and opening another of the same
    // kind would fail too.
    EXPECT_EQ(Morvu::UIPanel::GetActivePanel<TutorialPanel>(), step);
}

TEST_F(TutorialSceneTest, ABoosterWithoutASlotInTheBarIsSkippedWithAnError) {
    Load();
    // Replaces the configured list with one entry. The manager is given only a pointer, so the
    // vector has to stay alive while the level starts.
    std::vector<Morvu::BoosterInfo> boosters(1);
    boosters[0].boosterName = Morvu::GameItemName::Name::AddBubble;
    // Unlock levels count from one, so 2 matches LevelName(0, 1) below.
    boosters[0].unlockLevel = 2;
    tutorials->m_boosterInfoList = &boosters;
    Start(LevelName(0, 1));
    // The missing slot costs only the tutorial: the level itself must start as usual.
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_TRUE(log.Contains("No booster bar slot for the booster unlocked at level 2"));
    EXPECT_EQ(Morvu::UIPanel::GetActivePanel<TutorialPanel>(), nullptr);
}

TEST_F(TutorialSceneTest, ALevelNamedTwiceForABubbleExplanationShowsItsFirstEntry) {
    Load();
    // Both entries name level 2, counted from one like the unlock levels, but with different
    // icons, so the text shown tells which of them was taken.
    std::vector<Morvu::GameConfig::BubbleTutorials> explains(2);
    explains[0].levelIndex = 2;
    explains[0].iconName = "Ice";
    explains[1].levelIndex = 2;
    explains[1].iconName = "Wood";
    tutorials->m_bubbleExplainList = &explains;
    Start(LevelName(0, 1));
    auto* step = RunToStep<Tutorial_BubbleExplain>();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(log.Contains("Bubble explanation named twice for level 2"));
    // The description belongs to the first entry, "Ice". The second is reported in the log and
    // otherwise passed over, so the order of the list decides.
    EXPECT_EQ(step->m_descLabel->text(), "Ice holds a bubble. Pop next to it to break the ice first.");
}

}  // namespace
