// The turret: filling its slots, swapping, shooting with the shot accounting, booster loads and cancels,
// rewards and punishments with their toasts, the count label and recolouring. Frames are 1/60 s; the slot
// routines run on game time, and the turret is busy while one runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleDefExtension.h"
#include "board/BubbleView.h"
#include "board/ShootBubbleQueue.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/PlayerAimInput.h"
#include "engine/render/Camera.h"
#include <cmath>
#include "support/BoardFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2;
using Engine::Vector3;
using Colors = std::vector<uint8_t>;

/// Writes down every toast.
class ToastScene : public ILevelScene {
public:
    void ToastNumber(Vector3 position, int number) override { toasts.push_back({position, number}); }
    struct Toast {
        Vector3 position;
        int number;
    };
    std::vector<Toast> toasts;
};

/// The level controller with the booster controller's answers set by the test and the shots written down.
class TurretGame : public BubbleGame {
public:
    bool IsUsingBooster() const override { return usingBooster; }
    // Keeps both flags in call order and clears usingBooster, so IsUsingBooster answers false from
    // here on until a test sets it again.
    void EndBooster(bool used, bool loadedWithEnergy) override {
        endedBoosters.push_back(used);
        endedWithEnergy.push_back(loadedWithEnergy);
        usingBooster = false;
    }
    // Replaces the controller's handling without calling the base, so no flight or round follows a
    // shot in these tests. What a test sees of a shot is the entry in shots.
    void OnShootBubble(BubbleView* view, bool isBooster, bool isEnergyBooster, Vector2 dir) override {
        // The definition is copied by value because the view is destroyed on the next line and
        // tests read the colour afterwards. A null view or definition is recorded as a default
        // BubbleDef, so the shot still counts.
        shots.push_back({view != nullptr && view->m_def != nullptr ? *view->m_def : BubbleDef{}, isBooster, isEnergyBooster, dir});
        if (view != nullptr) Engine::Destroy(view->gameObject());
    }
    struct Shot {
        BubbleDef def;
        bool isBooster;
        bool isEnergyBooster;
        Vector2 dir;
    };
    bool usingBooster = false;
    std::vector<bool> endedBoosters;
    std::vector<bool> endedWithEnergy;
    std::vector<Shot> shots;
};

// Puts a real turret and its queue under a TurretGame on the board fixture. Tests load it with
// Start, act on the turret, step frames with RunUntilIdle, and then compare SlotColors, the bubble
// count and what TurretGame and ToastScene wrote down.
class BubbleTurretTest : public TestSupport::BoardFixture {
protected:
    BubbleGame* AddBubbleGame(Engine::GameObject& root) override { return root.AddComponent<TurretGame>(); }

    void SetUp() override {
        BoardFixture::SetUp();
        // The cast is unchecked. It holds because AddBubbleGame above adds a TurretGame, so the
        // two have to change together.
        level = static_cast<TurretGame*>(game);
        game->m_scene = &scene;
        turret = BubbleTurret::Create(&game->transform());
        turret->transform().setPosition({0, -5, 0});
        game->m_turret = turret;
        queue = turret->m_shootBubbleQueue;
        queue->m_boardManager = manager;
        turret->SetupLayout();
        // ShootBubble refuses to fire while this is false, so the default for the tests is a
        // started level.
        game->m_gameContext->gameIsStarted = true;
        StepFrames(1);
    }

    /// Sets the queue up and fills the turret until it rests.
    void Start(const Colors& shootQueue, int moves, const Colors& colors = {1, 2, 3, 4}) {
        turret->SetupShootQueue(1985, colors, shootQueue, moves);
        turret->FillSlots();
        RunUntilIdle();
    }
    /// Frames until the turret rests; how many it took.
    int RunUntilIdle(int limit = 120) {
        int frames = 0;
        // The limit of 120 frames is 2 s of frames. A turret that stays busy leaves the loop there
        // and fails the expectation below instead of hanging the test run.
        while (turret->IsBusy() && frames < limit) {
            StepFrames(1);
            ++frames;
        }
        EXPECT_FALSE(turret->IsBusy());
        return frames;
    }
    // A slot without a bubble and a view without a definition both read as 0xFF, the value of
    // kEmpty. A loaded booster reads as the colour in its definition, which is 0 for the one built
    // by Booster().
    uint8_t ColorAt(int slot) const {
        const BubbleView* view = turret->slot(slot).attachedBubble();
        return view != nullptr && view->m_def != nullptr ? view->m_def->color : 0xFF;
    }
    Colors SlotColors() const { return {ColorAt(0), ColorAt(1), ColorAt(2)}; }
    static constexpr uint8_t kEmpty = 0xFF;
    static BubbleTurret::BoosterLoad Booster(bool energyFull) {
        BubbleTurret::BoosterLoad load;
        load.bubbleDef.kindType = BubbleKind::Type::FireBall;
        load.isEnergyFull = energyFull;
        load.buttonWorldPosition = {2, -7, 0};
        return load;
    }

    ToastScene scene;
    TurretGame* level = nullptr;
    BubbleTurret* turret = nullptr;
    ShootBubbleQueue* queue = nullptr;
};

TEST_F(BubbleTurretTest, TheFillLoadsTheFrontAtOnceAndTheSecondSlotAfterItsDelay) {
    // Start is not used here because it runs until the turret rests and would skip the states in
    // between. The colours of the level come first, then the listed shots, then the number of
    // moves.
    turret->SetupShootQueue(1985, Colors{1, 2, 3}, Colors{3, 1, 2}, 10);
    turret->FillSlots();
    EXPECT_TRUE(turret->IsBusy());
    EXPECT_EQ(SlotColors(), (Colors{3, kEmpty, kEmpty}));
    // Two frames are 0.033 s, short of the second slot's 0.05 s delay. Two more make 0.067 s,
    // which is past it.
    StepFrames(2);
    EXPECT_EQ(ColorAt(1), kEmpty);
    StepFrames(2);
    EXPECT_EQ(SlotColors(), (Colors{3, 1, kEmpty}));
    EXPECT_TRUE(turret->IsBusy());
    // Of the 0.2 s, or 12 frames, 4 have already been stepped, so about 8 remain. The bounds of 5
    // and 10 leave room for frame rounding.
    const int rest = RunUntilIdle();
    // The second shot's 0.15 s growth started at 0.05 s: the turret rests after about 0.2 s.
    EXPECT_GE(rest, 5);
    EXPECT_LE(rest, 10);
    EXPECT_EQ(turret->GetBubbleCount(), 10);
    // The 10 moves are split into 2 loaded shots and 8 still queued. The count of the turret
    // covers both, the count of the queue just its own part.
    EXPECT_EQ(queue->GetPlayerBubbleCount(), 8);
    // Compared exactly: the growth has to finish on the slot's own scale, not merely near it.
    EXPECT_EQ(turret->slot(0).ctrlTransform->localScale().x, turret->slot(0).scale.x);
}

TEST_F(BubbleTurretTest, TheSlotTweensRunOnGameTime) {
    // With a scale of 0 the 60 frames below add no game time, so the delay of the second slot
    // cannot run out and the turret stays busy.
    Engine::Time::setTimeScale(0.0f);
    turret->SetupShootQueue(1985, Colors{1, 2}, Colors{1, 2}, 4);
    turret->FillSlots();
    StepFrames(60);
    EXPECT_TRUE(turret->IsBusy());
    EXPECT_EQ(ColorAt(1), kEmpty);
    // Restored before waiting, since RunUntilIdle would otherwise run into its limit. The scale is
    // global and would also carry over into later tests.
    Engine::Time::setTimeScale(1.0f);
    RunUntilIdle();
    EXPECT_EQ(SlotColors(), (Colors{1, 2, kEmpty}));
}

TEST_F(BubbleTurretTest, ASwapExchangesTwoLoadedShots) {
    Start(Colors{1, 2, 3}, 3);
    turret->SwapSlots();
    EXPECT_TRUE(turret->IsBusy());
    RunUntilIdle();
    // The third shot stays in the queue because the third slot has not been unlocked, hence the
    // empty last entry.
    EXPECT_EQ(SlotColors(), (Colors{2, 1, kEmpty}));
    EXPECT_EQ(turret->switchSlotCount(), 1);
    // The swapped bubble must end exactly at the rest position of its new slot.
    EXPECT_EQ(turret->slot(1).ctrlTransform->localPosition().x, turret->slot(1).localPosition.x);
}

TEST_F(BubbleTurretTest, WithOneShotLeftASwapDoesNothing) {
    Start(Colors{4}, 1);
    turret->SwapSlots();
    EXPECT_FALSE(turret->IsBusy());
    // The switch count shows that the call was turned down, not that it ran and happened to end
    // with the same colours.
    EXPECT_EQ(turret->switchSlotCount(), 0);
    EXPECT_EQ(SlotColors(), (Colors{4, kEmpty, kEmpty}));
}

TEST_F(BubbleTurretTest, WithTheThirdSlotASwapRotatesTheShots) {
    // Unlocked before the fill, so that the fill loads slot 2 as well.
    turret->SetSuperShooterUnlockState(true);
    Start(Colors{1, 2, 3, 4}, 4);
    EXPECT_EQ(SlotColors(), (Colors{1, 2, 3}));
    turret->SwapSlots();
    RunUntilIdle();
    // The former front goes to the last slot and the others move up by one: 1, 2, 3 becomes 2, 3,
    // 1. The fourth shot stays queued, so the count is still 4.
    EXPECT_EQ(SlotColors(), (Colors{2, 3, 1}));
    EXPECT_EQ(turret->GetBubbleCount(), 4);
}

TEST_F(BubbleTurretTest, AShotHandsTheFrontBubbleOverAndTheRefillMovesTheOthersUp) {
    turret->SetSuperShooterUnlockState(true);
    Start(Colors{1, 2, 3, 4, 1}, 5);
    turret->ShootBubble({0.0f, 2.0f});
    ASSERT_EQ(level->shots.size(), 1u);
    EXPECT_EQ(level->shots[0].def.color, 1);
    EXPECT_FALSE(level->shots[0].isBooster);
    // The direction passed in has length 2. A y of 1 here shows that the turret normalises it
    // before handing it on.
    EXPECT_FLOAT_EQ(level->shots[0].dir.y, 1.0f);
    // A shot does not refill the turret by itself. The front stays empty until FillSlots is
    // called, while the count has already dropped from 5 to 4.
    EXPECT_EQ(SlotColors(), (Colors{kEmpty, 2, 3}));
    EXPECT_EQ(turret->GetBubbleCount(), 4);
    turret->FillSlots();
    // The refill is staggered from the front: slot 1 moves up within the first frame, slot 2 has
    // followed by the fourth, and the queued shot has arrived by the seventh. In between, the slot
    // just vacated reads as empty.
    StepFrames(1);
    EXPECT_EQ(SlotColors(), (Colors{2, kEmpty, 3}));
    StepFrames(3);
    EXPECT_EQ(SlotColors(), (Colors{2, 3, kEmpty}));
    StepFrames(3);
    EXPECT_EQ(SlotColors(), (Colors{2, 3, 4}));
    RunUntilIdle();
    EXPECT_EQ(turret->GetBubbleCount(), 4);
}

struct RefusedShot {
    const char* name;
    Vector2 dir;
    bool started;
    bool emptyFront;
};

class RefusedShotTest : public BubbleTurretTest, public ::testing::WithParamInterface<RefusedShot> {};

TEST_P(RefusedShotTest, AShotThatCannotLeaveLogsAndChangesNothing) {
    Start(Colors{1, 2}, 2);
    // A real shot without a following FillSlots leaves the front empty. The log is cleared so that
    // the error looked for below can come from the second attempt alone.
    if (GetParam().emptyFront) {
        turret->ShootBubble({0, 1});
        log.Clear();
    }
    // Set after the emptying shot, which itself needs a started level.
    game->m_gameContext->gameIsStarted = GetParam().started;
    // Taken after the emptying shot: for FrontEmpty the count is 1 with one shot recorded, for the
    // other cases it is 2 with none.
    const int before = turret->GetBubbleCount();
    const size_t shotsBefore = level->shots.size();
    turret->ShootBubble(GetParam().dir);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot Shoot"));
    EXPECT_EQ(turret->GetBubbleCount(), before);
    EXPECT_EQ(level->shots.size(), shotsBefore);
}

// The first three cases have a y of zero or less and a loaded front, so the direction alone is at
// fault. The names become part of the test names and must be unique, without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedShotTest,
                         ::testing::Values(RefusedShot{"ZeroDirection", {0, 0}, true, false},
                                           RefusedShot{"Horizontal", {1, 0}, true, false},
                                           RefusedShot{"Downward", {0.3f, -1}, true, false},
                                           RefusedShot{"LevelNotStarted", {0, 1}, false, false},
                                           RefusedShot{"FrontEmpty", {0, 1}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BubbleTurretTest, NoShotLeavesWhileTheTurretAnimates) {
    Start(Colors{1, 2, 3}, 3);
    turret->SwapSlots();
    // No frame is stepped after the swap, so the turret is still busy. The direction is valid and
    // the front was loaded, which leaves the animation as the reason for the refusal.
    turret->ShootBubble({0, 1});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot Shoot"));
    EXPECT_TRUE(level->shots.empty());
}

TEST_F(BubbleTurretTest, APaidBoosterCostsOneShotAndTheFormerFrontComesNext) {
    Start(Colors{1, 2, 3, 4}, 6);
    ASSERT_EQ(turret->GetBubbleCount(), 6);
    level->usingBooster = true;
    ASSERT_TRUE(turret->UseBooster(Booster(false)));
    EXPECT_TRUE(turret->IsBusy());
    EXPECT_FALSE(turret->UseBooster(Booster(false)));  // refused while it loads
    RunUntilIdle();
    const BubbleDef* front = turret->GetReadyShootBubbleDef();
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(BubbleDefExtension::HasAnyTag(*front, BubbleTagDef::Tag::Booster));
    EXPECT_FALSE(turret->UseBooster(Booster(false)));  // a booster is already loaded
    // Loading a paid booster keeps the pushed-out front shot here. The assertion also guards the
    // dereference on the next line.
    ASSERT_NE(turret->displacedShot(), nullptr);
    EXPECT_EQ(turret->displacedShot()->color, 1);
    turret->ShootBubble({0, 1});
    ASSERT_EQ(level->shots.size(), 1u);
    EXPECT_TRUE(level->shots[0].isBooster);
    EXPECT_FALSE(level->shots[0].isEnergyBooster);
    // Exactly one entry: the shot itself ends the booster, once, and reports it as used.
    EXPECT_EQ(level->endedBoosters, (std::vector<bool>{true}));
    EXPECT_EQ(turret->GetBubbleCount(), 5);
    turret->FillSlots();
    RunUntilIdle();
    // The displaced 1 returns to the front and 2 is still second. The one shot paid, 6 down to 5,
    // is therefore neither of the two that were loaded.
    EXPECT_EQ(SlotColors(), (Colors{1, 2, kEmpty}));
}

TEST_F(BubbleTurretTest, ACancelledBoosterLeavesCountAndOrderAsTheyWere) {
    Start(Colors{1, 2, 3, 4}, 6);
    level->usingBooster = true;
    ASSERT_TRUE(turret->UseBooster(Booster(false)));
    RunUntilIdle();
    turret->CancelBooster();
    // The end is reported during the call, as not used. The slots need time to restore themselves,
    // so they are checked after the turret rests, and no FillSlots is needed for it.
    EXPECT_EQ(level->endedBoosters, (std::vector<bool>{false}));
    RunUntilIdle();
    EXPECT_EQ(turret->GetBubbleCount(), 6);
    EXPECT_EQ(SlotColors(), (Colors{1, 2, kEmpty}));
    EXPECT_EQ(turret->displacedShot(), nullptr);
}

TEST_F(BubbleTurretTest, AnEnergyFullBoosterCostsNoShot) {
    Start(Colors{1, 2, 3, 4}, 6);
    level->usingBooster = true;
    ASSERT_TRUE(turret->UseBooster(Booster(true)));
    RunUntilIdle();
    // Unlike a paid booster, this one keeps no displaced shot, and the count after firing stays at
    // 6 instead of falling to 5.
    EXPECT_EQ(turret->displacedShot(), nullptr);
    turret->ShootBubble({0.2f, 1});
    ASSERT_EQ(level->shots.size(), 1u);
    EXPECT_TRUE(level->shots[0].isEnergyBooster);
    EXPECT_EQ(turret->GetBubbleCount(), 6);
}

TEST_F(BubbleTurretTest, RewardsAndPunishmentsToastAboveTheLabel) {
    Start(Colors{1, 2, 3}, 5);
    // Toasts are expected 0.1 above the drop target, which is read before either call.
    const Vector3 toastAt = turret->GetBubbleDropTarget() + Vector3{0, 0.1f, 0};
    turret->RewardPlayerWithBubble(1);
    EXPECT_EQ(turret->GetBubbleCount(), 6);
    turret->PunishPlayerWithBubble(1);
    EXPECT_EQ(turret->GetBubbleCount(), 5);
    ASSERT_EQ(scene.toasts.size(), 2u);
    EXPECT_EQ(scene.toasts[0].number, 1);
    EXPECT_EQ(scene.toasts[1].number, -1);
    EXPECT_NEAR(scene.toasts[1].position.y, toastAt.y, 1e-5f);
    EXPECT_NEAR(scene.toasts[1].position.x, toastAt.x, 1e-5f);
}

TEST_F(BubbleTurretTest, APunishmentWithAnEmptyQueueTakesASlotBubbleWithoutAToast) {
    Start(Colors{1, 2}, 2);
    // The precondition of this case: with a shot still queued, the punishment would raise a toast
    // as in the test above.
    ASSERT_EQ(queue->GetPlayerBubbleCount(), 0);
    turret->PunishPlayerWithBubble(1);
    // The bubble is taken from the second slot, so the front shot stays ready to fire.
    EXPECT_EQ(SlotColors(), (Colors{1, kEmpty, kEmpty}));
    EXPECT_EQ(turret->GetBubbleCount(), 1);
    EXPECT_TRUE(scene.toasts.empty());
}

TEST_F(BubbleTurretTest, TheLabelCountsTheShotsLeftAndShowsInfinityFromAHundred) {
    Start(Colors{1, 2}, 7);
    Engine::Text* label = turret->m_playerBubbleCountLabel;
    // The label follows the count in Tick, so each change of the count below is ticked before the
    // label is read.
    turret->Tick();
    EXPECT_EQ(label->text(), "7");
    EXPECT_TRUE(label->enabled());
    EXPECT_FALSE(turret->m_infinityAmmoSignObject->activeSelf());
    turret->ShootBubble({0, 1});
    turret->Tick();
    EXPECT_EQ(label->text(), "6");
    // 6 plus 100 gives 106, which is past the limit, so the sign takes the place of the number.
    turret->RewardPlayerWithBubble(100);
    turret->Tick();
    EXPECT_FALSE(label->enabled());
    EXPECT_TRUE(turret->m_infinityAmmoSignObject->activeSelf());
    // A count of -1 hides both the number and the sign. No Tick may come before the checks, since
    // it would set the label from the real count again.
    turret->SetPlayerBubbleCountLabel(-1);
    EXPECT_FALSE(label->enabled());
    EXPECT_FALSE(turret->m_infinityAmmoSignObject->activeSelf());
}

TEST_F(BubbleTurretTest, FewerThanSixShotsPlayTheWarningAgainWheneverItStops) {
    // The board's tick ticks the turret every frame.
    Start(Colors{1, 2}, 6);
    Engine::Transform& label = turret->m_playerBubbleCountLabel->transform();
    StepFrames(60);  // the warning of the empty turret before the set-up has ended
    EXPECT_FALSE(Engine::Tweens::IsTweening(&label));
    turret->ShootBubble({0, 1});
    StepFrames(1);
    EXPECT_TRUE(Engine::Tweens::IsTweening(&label));
    // A single warning is over within 60 frames, as the waits before and after this loop rely on.
    // Still tweening at 90 frames therefore means that it was started again.
    for (int i = 0; i < 3; ++i) {
        StepFrames(30);
        EXPECT_TRUE(Engine::Tweens::IsTweening(&label)) << "after " << (i + 1) * 30 << " frames";
    }
    // Completing the level stops new warnings, but one may be running already, so it gets 60
    // frames to finish.
    game->m_gameContext->gameIsCompleted = true;
    StepFrames(60);
    EXPECT_FALSE(Engine::Tweens::IsTweening(&label));
}

struct RecolourCase {
    const char* name;
    Engine::PlatformProfile platform;
    bool queueRecoloured;
};

class TurretRecolourTest : public BubbleTurretTest, public ::testing::WithParamInterface<RecolourCase> {};

TEST_P(TurretRecolourTest, LoadedShotsOfAVanishedColourChangeAndTheQueueOnlyOffTheDesktop) {
    Engine::Application::setPlatform(GetParam().platform);
    // Four moves put 3 and 1 into the slots and leave 3 and 3 in the queue, so the vanishing
    // colour 3 is present in both places.
    Start(Colors{3, 1, 3, 3}, 4, Colors{1, 2, 3});
    manager->m_visualColors = {1, 2};
    manager->m_onBoardColors = {1, 2};
    turret->OnBoardColorChanged();
    // Either remaining colour is accepted for the replacement. The second slot holds a colour that
    // is still on the board and has to keep it.
    EXPECT_TRUE(ColorAt(0) == 1 || ColorAt(0) == 2);
    EXPECT_EQ(ColorAt(1), 1);
    bool queueHasThree = false;
    for (const BubbleDef& shot : queue->m_playerBubbleList) queueHasThree |= shot.color == 3;
    EXPECT_EQ(queueHasThree, !GetParam().queueRecoloured);
    // The platform is a global setting and is put back so that later tests do not run as Android.
    Engine::Application::setPlatform(Engine::PlatformProfile::Desktop);
}

INSTANTIATE_TEST_SUITE_P(Platforms, TurretRecolourTest,
                         ::testing::Values(RecolourCase{"Desktop", Engine::PlatformProfile::Desktop, false},
                                           RecolourCase{"Android", Engine::PlatformProfile::Android, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BubbleTurretTest, ALoadedBoosterKeepsItsLookWhenTheColoursChange) {
    Start(Colors{1, 2}, 4);
    ASSERT_TRUE(turret->UseBooster(Booster(true)));
    RunUntilIdle();
    manager->m_visualColors = {3};
    turret->OnBoardColorChanged();
    // 0 is the colour the booster was loaded with. Had it been recoloured like an ordinary shot,
    // it would now be 3, the one colour left.
    EXPECT_EQ(ColorAt(0), 0);
}

}  // namespace

namespace {

/// The mouse on the aiming area of the level, through the level controller's aim listener to the turret.
class TurretAimTest : public BubbleTurretTest {
protected:
    void SetUp() override {
        BubbleTurretTest::SetUp();
        aim = Engine::GameObject::Create("AimInput", &game->transform())->AddComponent<PlayerAimInput>();
        game->m_aimInput = aim;
        // The aim starts at the front slot, and At() measures from the same point, so its angles
        // are the angles of the shot.
        const Vector3 front = turret->GetSlotPosition(0);
        start = {front.x, front.y};
        aim->SetStartPosition(start);
        aim->EnableInput();
        StepFrames(1);
    }
    /// A press at a world point, and its release there.
    void Click(Vector2 world) {
        // Pointer events carry screen positions, so the world point goes through the main camera
        // first. Press and release share one position, and the release is what fires.
        const Vector3 screen = Engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        Engine::PointerEventData data;
        data.position = {screen.x, screen.y};
        aim->OnPointerDown(data);
        aim->OnPointerUp(data);
    }
    // Degrees run counter-clockwise from the right. At(60) with length 4 is the start plus about
    // (2, 3.46).
    Vector2 At(float degrees, float length = 4.0f) const {
        const float r = degrees * 3.14159265f / 180.0f;
        return start + Vector2{std::cos(r), std::sin(r)} * length;
    }

    PlayerAimInput* aim = nullptr;
    Vector2 start{};
};

TEST_F(TurretAimTest, AReleaseAimedAtTheBoardFiresAlongTheAim) {
    Start(Colors{1, 2}, 4);
    Click(At(60));
    ASSERT_EQ(level->shots.size(), 1u);
    // The cosine and sine of 60 degrees. The 4 units between the start and the click drop out
    // because the direction is normalised.
    EXPECT_NEAR(level->shots[0].dir.x, 0.5f, 1e-3f);
    EXPECT_NEAR(level->shots[0].dir.y, 0.866f, 1e-3f);
}

TEST_F(TurretAimTest, ANearHorizontalOrZeroAimNeverLeavesTheTurret) {
    Start(Colors{1, 2}, 4);
    // 9.5 degrees and 171 degrees, which is 9 from the left horizontal, lie just inside the
    // refused band on either side.
    for (const float degrees : {0.0f, 3.0f, 9.5f, 171.0f, 180.0f}) Click(At(degrees));
    Click(start);
    Click(start + Vector2{0.0f, -0.5f});
    // Repeated with the flag off: downward and horizontal aims must still be refused without it.
    aim->m_clampAngle = false;
    Click(start + Vector2{0.0f, -0.5f});
    Click(start + Vector2{3.0f, 0.0f});
    EXPECT_TRUE(level->shots.empty());
    EXPECT_EQ(turret->GetBubbleCount(), 4);
}

TEST_F(TurretAimTest, NoShotLeavesBeforeTheLevelHasStarted) {
    Start(Colors{1, 2}, 4);
    game->m_gameContext->gameIsStarted = false;
    // 80 degrees is steep enough to fire in a started level, so the flag cleared above is what
    // holds the shot back.
    Click(At(80));
    EXPECT_TRUE(level->shots.empty());
}

}  // namespace
