// The reward shows one by one in the game scene the program builds, on a started level, frames of 1/60 s:
// their flights, timings, sorting, the energy they fill and the bubbles the fire elves choose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleView.h"
#include "board/Board.h"
#include "board/Stage.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "board/OnBoardBubble.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/PlayerAimInput.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"
#include "view/EffectManager.h"
#include "view/RecycleParticlePool.h"
#include "view/RewardEffects.h"
#include "shell/RewardSceneFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector3;
using Tag = BubbleTagDef::Tag;
using Name = Morvu::GameItemName::Name;

/// A level of one colour bubble, one with a fire elf, one that gets a gem in the fixture (no level file puts
/// a gem on a colour bubble), a bomb and an ice bubble.
constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":5,"shootQueue":[1,2],"bubbles":[
    {"pos":{"x":-2,"y":0},"kindType":1,"color":1},
    {"pos":{"x":-1,"y":0},"kindType":1,"color":2,"tags":1024},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1 },
    {"pos":{"x":1,"y":0},"kindType":11,"color":0},
    {"pos":{"x":2,"y":0},"kindType":16,"color":2}]})";

// Puts a started, calm level under each test, which then creates its effect itself and drives it
// frame by frame. The effects go away by themselves when over, so a test that looks past that
// point holds an Engine::Ref, whose get() turns null once its object is gone. FramesUntil gives
// the frames run, which is how the timings are checked: at 60 frames a second, 0.25 s is 15.
class RewardEffectTest : public RewardTest::RewardSceneFixture {
protected:
    // The order matters: the base SetUp comes before StartLevel, and the stage and board are read
    // after the level has started. The gem is added last, on the running board, so (0, 0) has to
    // hold a bubble by then. A failed wait ends SetUp, and Google Test then skips the test body.
    void SetUp() override {
        RewardSceneFixture::SetUp();
        StartLevel(kLevel);
        ASSERT_GT(FramesUntil([this] { return Started() && !game->IsBusy(); }), 0);
        camera = game->m_stage->m_camera;
        BubbleDefExtension::AddTag(At(0, 0)->def, Tag::AttachedGem);
    }
    OnBoardBubble* At(int x, int y) const { return game->m_board()->GetBubble({x, y}); }
    static bool HasElf(const OnBoardBubble* bubble) { return BubbleDefExtension::HasAnyTag(bubble->def, Tag::AttachedFireElf); }

    Engine::Camera* camera = nullptr;
};

// The condition of the frame loop records each launch as it happens: its frame, how far its curve
// bends sideways, and where it ends.
TEST_F(RewardEffectTest, ThreeShotsStartAQuarterSecondApartWithTheirCurvesBentInTurn) {
    auto* effect = RewardColorBubbleEffect::Create(&game->transform(), camera, game->m_turret);
    effect->RewardBubble(3);
    EXPECT_TRUE(effect->m_isRewarding);
    // A frame, then 0.1 s, 0.25 s and 0.5 s before the first flight.
    std::vector<int> starts;
    std::vector<float> bends;
    size_t seen = 0;
    const Vector3 target = game->m_turret->GetBubbleDropTarget();
    const int over = FramesUntil([&] {
        // A launch is noticed by the list growing past seen, so landed flights have to stay in it
        // until the last launch; the newest entry is the one measured.
        if (effect->m_moveEffects.size() > seen) {
            starts.push_back(Engine::Time::frameCount());
            const BubbleMoveEffect& flight = *effect->m_moveEffects.back();
            const auto& path = flight.path();
            // The x the middle point would have on the straight line from start to end. With a
            // share of 0.5 and ends at 0 and 4 that is 2, so a middle point at 3 would be a bend
            // of +1.
            const float straightX = path[0].x + BubbleMoveEffect::kMidShare * (path[2].x - path[0].x);
            bends.push_back(path[1].x - straightX);
            // The shot count's label, which bobs with the turret a little.
            EXPECT_NEAR(path[2].x, target.x, 0.1f);
            EXPECT_NEAR(path[2].y, target.y, 0.1f);
            // The flight keeps its starting depth instead of taking the target's z.
            EXPECT_EQ(path[2].z, path[0].z);
            seen = effect->m_moveEffects.size();
        }
        return !effect->m_isRewarding;
    });
    ASSERT_GT(over, 0);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 15);
    EXPECT_EQ(starts[2] - starts[1], 15);
    // The sides alternate, and the values are compared exactly, unlike the positions.
    EXPECT_EQ(bends, (std::vector<float>{1.0f, -1.0f, 1.0f}));
    EXPECT_TRUE(effect->m_moveEffects.empty());
    // The effect outlives m_isRewarding by its hit particles and its fade, so its members can
    // still be read here.
    EXPECT_TRUE(effect->m_hitParticleSystem->IsAlive());
    const Vector3 hit = effect->m_hitParticleSystem->transform().position();
    EXPECT_NEAR(hit.x, target.x, 0.1f);
    EXPECT_NEAR(hit.y, target.y, 0.1f);
    EXPECT_TRUE(log.ContainsFragment("Target position is ("));
    // The overlay fades and goes once its hit particles are over.
    const Engine::Ref<RewardColorBubbleEffect> alive(effect);
    EXPECT_GT(FramesUntil([&] { return alive.get() == nullptr; }, 300), 0);
}

TEST_F(RewardEffectTest, NoShotsLaunchNoFlightAndTheHitPlaysAtTheCountOnceThePanelIsIn) {
    auto* effect = RewardColorBubbleEffect::Create(&game->transform(), camera, game->m_turret);
    effect->RewardBubble(0);
    // The show takes its target in this frame. Reading the target straight after it lets the hit
    // position be compared exactly below, where the test above has to allow for the bobbing label.
    Frames(1);
    // Where the shot count's label stands when the show takes its target.
    const Vector3 target = game->m_turret->GetBubbleDropTarget();
    Engine::CanvasGroup* panel = effect->m_panelObject->GetComponent<Engine::CanvasGroup>();
    EXPECT_NEAR(panel->alpha(), RewardColorBubbleEffect::kPanelStartAlpha, 1e-4f);
    EXPECT_EQ(effect->m_bubbleCountLabel->text(), "+0");
    // The first frame has gone by already; 6 + 15 + 30 frames remain, and with no shots nothing is
    // added for a flight.
    const int over = FramesUntil([&] { return !effect->m_isRewarding; });
    // 0.1 s + 0.25 s + 0.5 s after the first frame.
    EXPECT_EQ(over, 51);
    EXPECT_NEAR(panel->alpha(), 1.0f, 1e-4f);
    EXPECT_TRUE(effect->m_hitParticleSystem->IsAlive());
    EXPECT_EQ(effect->m_hitParticleSystem->transform().position(), target);
    const Engine::Ref<RewardColorBubbleEffect> alive(effect);
    EXPECT_GT(FramesUntil([&] { return alive.get() == nullptr; }, 300), 0);
}

// Two boosters go out, the fireball first, and each button is watched for its own arrival. The
// show also borrows the sorting of the bar's canvas, which has to come back, and a second show on
// the filled bomb slot must change nothing.
TEST_F(RewardEffectTest, EachBoosterSlotFillsWhenItsOwnFlightArrivesAndAFullSlotIsLeftAlone) {
    BoosterManager* bar = game->m_boosterManager;
    InventoryBooster* bomb = bar->GetInventoryBooster(Name::Bomb);
    InventoryBooster* fireball = bar->GetInventoryBooster(Name::Fireball);
    ASSERT_TRUE(bomb != nullptr && fireball != nullptr);
    // The fireball's button far to the right, the bomb's to the left: the bomb's bubble lands first.
    ASSERT_FALSE(bomb->IsEnergyFull());
    // Both have to start below full: a full slot would be stamped as filled at the first look.
    ASSERT_FALSE(fireball->IsEnergyFull());
    BubbleDef bombDef;
    bombDef.kindType = BubbleKind::Type::BigBomb;
    BubbleDef fireDef;
    fireDef.kindType = BubbleKind::Type::FireBall;
    Engine::Canvas* barCanvas = bar->gameObject()->GetComponentInParent<Engine::Canvas>();
    ASSERT_NE(barCanvas, nullptr);
    // The bar's sorting is noted before the effect is created, to compare with once it is gone.
    const bool override = barCanvas->overrideSorting();
    const std::string layer = barCanvas->sortingLayerName();
    const int order = barCanvas->sortingOrder();

    auto* effect = RewardBoosterEffect::Create(&game->transform(), camera, bar);
    // Clones are handed over; bombDef is cloned again for the second show below.
    effect->RewardBubble({fireDef.Clone(), bombDef.Clone()});
    Frames(1);
    EXPECT_TRUE(barCanvas->overrideSorting());
    EXPECT_EQ(barCanvas->sortingLayerName(), effect->m_canvas->sortingLayerName());
    // One order above the overlay in the same layer draws the buttons over it.
    EXPECT_EQ(barCanvas->sortingOrder(), effect->m_canvas->sortingOrder() + 1);

    ASSERT_GT(FramesUntil([&] { return effect->m_moveEffects.size() == 2; }), 0);
    // Flights are listed in launch order, which is the order of the boosters passed in.
    BubbleMoveEffect* fireFlight = effect->m_moveEffects[0];
    BubbleMoveEffect* bombFlight = effect->m_moveEffects[1];
    // A flight can be destroyed once it is collected, so the conditions below go through these
    // references and not the raw pointers.
    const Engine::Ref<BubbleMoveEffect> fireAlive(fireFlight);
    const Engine::Ref<BubbleMoveEffect> bombAlive(bombFlight);
    // Each energy fills in the frame its own flight is collected, not before.
    int fireFilled = -1;
    int bombFilled = -1;
    int fireLanded = -1;
    int bombLanded = -1;
    // A flight counts as landed when it has stopped or is already destroyed, with null tested
    // first. Landing and filling are stamped from the same now, so a slot filled in the landing
    // frame gives a difference of 0. Each stamp is taken once.
    ASSERT_GT(FramesUntil([&] {
        const int now = Engine::Time::frameCount();
        if (fireLanded < 0 && (fireAlive.get() == nullptr || !fireAlive->m_isMoving())) fireLanded = now;
        if (bombLanded < 0 && (bombAlive.get() == nullptr || !bombAlive->m_isMoving())) bombLanded = now;
        if (fireFilled < 0 && fireball->IsEnergyFull()) fireFilled = now;
        if (bombFilled < 0 && bomb->IsEnergyFull()) bombFilled = now;
        return fireFilled >= 0 && bombFilled >= 0;
    }), 0);
    EXPECT_GE(fireFilled, fireLanded);
    EXPECT_GE(bombFilled, bombLanded);
    // Arrivals are collected once every booster has been launched, 0.25 s apart.
    EXPECT_LE(fireFilled - fireLanded, 16);
    // The bomb is launched last, so no launch is left to wait for and its arrival is collected
    // within a frame.
    EXPECT_LE(bombFilled - bombLanded, 1);
    // Different frames show that the slots are not filled together at the end.
    EXPECT_NE(fireFilled, bombFilled);
    EXPECT_TRUE(effect->m_boosterList.empty());
    EXPECT_TRUE(effect->m_isRewarding) << "0.75 s more after the last arrival";
    // The count runs from the frame of the later fill: 0.75 s is 45 frames.
    EXPECT_EQ(FramesUntil([&] { return !effect->m_isRewarding; }, 1200), 45);
    // Back to its former sorting once the overlay has faded.
    const Engine::Ref<RewardBoosterEffect> alive(effect);
    ASSERT_GT(FramesUntil([&] { return alive.get() == nullptr; }, 120), 0);
    EXPECT_EQ(barCanvas->overrideSorting(), override);
    EXPECT_EQ(barCanvas->sortingLayerName(), layer);
    EXPECT_EQ(barCanvas->sortingOrder(), order);

    // A slot already full is left as it is.
    const int energy = bomb->m_currentEnergyLevel();
    // The show has to run to its end for a full slot too, or the wait below fails.
    auto* again = RewardBoosterEffect::Create(&game->transform(), camera, bar);
    again->RewardBubble({bombDef.Clone()});
    ASSERT_GT(FramesUntil([&] { return !again->m_isRewarding; }), 0);
    EXPECT_EQ(bomb->m_currentEnergyLevel(), energy);
}

TEST_F(RewardEffectTest, TheSuperShooterFliesASecondToTheThirdSlotAndShrinks) {
    auto* effect = RewardSuperShooterEffect::Create(&game->transform(), camera, game->m_turret);
    effect->UnlockSlot();
    // Still inactive right after UnlockSlot, before a frame has run; the light is on one frame
    // later.
    EXPECT_FALSE(effect->m_animator->gameObject()->activeSelf());
    Frames(1);
    EXPECT_TRUE(effect->m_lightTransform->gameObject()->activeSelf());
    // Slots count from 0, so 2 is the third.
    const Vector3 target = game->m_turret->GetSlotPosition(2);
    // Counted from after the first frame: 6 + 6 + 36 frames of waiting and 60 of flight make 108.
    const int over = FramesUntil([&] { return !effect->m_isUnlocking; });
    // 0.1 s, 0.1 s, 0.6 s, then the one-second flight.
    EXPECT_EQ(over, 6 + 6 + 36 + 60);
    // The flown object is hidden at the end, but its transform keeps the last position and scale,
    // which the next checks read.
    EXPECT_FALSE(effect->m_moveTransform->gameObject()->activeSelf());
    EXPECT_NEAR(effect->m_moveTransform->position().x, target.x, 1e-3f);
    EXPECT_NEAR(effect->m_moveTransform->position().y, target.y, 1e-3f);
    EXPECT_NEAR(effect->m_moveTransform->localScale().x, RewardSuperShooterEffect::kEndScale, 1e-4f);
    EXPECT_FALSE(effect->m_lightTransform->gameObject()->activeSelf());
    EXPECT_TRUE(effect->m_hitParticleSystem->IsAlive());
}

TEST_F(RewardEffectTest, ThreeElvesAndOneEligibleBubbleOneFliesTwoFadeAway) {
    // Only (-2, 0) is eligible: (-1, 0) has an elf, (0, 0) a gem, the others are a bomb and ice.
    auto* effect = RewardFireElfEffect::Create(&game->transform(), game->m_boardManager,
                                               game->m_bubbleSystem->gameObject()->GetComponent<EffectManager>());
    effect->Setup(camera);
    // Asking for three returns one: the list holds the eligible bubbles there are and repeats none
    // to make up the number.
    EXPECT_EQ(effect->GetTargets(3), (std::vector<OnBoardBubble*>{At(-2, 0)}));
    effect->StartReward(3);
    EXPECT_TRUE(effect->IsPlaying());
    ASSERT_GT(FramesUntil([&] { return effect->m_fireElfs.size() == 3; }), 0);
    // References are taken while the three elves exist, since they are destroyed during the show.
    std::vector<Engine::Ref<RewardFireElfEffect_FireElf>> elves(effect->m_fireElfs.begin(), effect->m_fireElfs.end());
    // The first elf gets the one target. Once it has it, the other two are expected to have none,
    // and they fade instead of doubling up on the same bubble.
    ASSERT_GT(FramesUntil([&] { return effect->m_fireElfs[0]->HasTarget(); }), 0);
    EXPECT_EQ(effect->m_fireElfs[0]->m_targetBubble, At(-2, 0));
    EXPECT_FALSE(elves[1]->HasTarget());
    EXPECT_FALSE(elves[2]->HasTarget());
    EXPECT_EQ(effect->m_contentTransform->gameObject()->GetComponent<Engine::SortingGroup>()->sortingLayerName(), "Default");
    const Engine::Ref<RewardFireElfEffect> alive(effect);
    // The effect can be gone when the condition runs, so the reference is tested before
    // IsPlaying() is called.
    ASSERT_GT(FramesUntil([&] { return !alive.get() || !alive->IsPlaying(); }), 0);
    for (const auto& elf : elves) EXPECT_EQ(elf.get(), nullptr);
    EXPECT_TRUE(HasElf(At(-2, 0)));
    // The bubble at (-1, 0) is left out of these checks: it had its elf from the level.
    EXPECT_FALSE(HasElf(At(1, 0)));
    EXPECT_FALSE(HasElf(At(2, 0)));
    EXPECT_FALSE(HasElf(At(0, 0)));
    // One frame after the last elf the effect goes.
    ASSERT_NE(alive.get(), nullptr);
    Frames(2);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(RewardEffectTest, AnElfWhoseBubbleGoesBeforeItArrivesFadesOutAndTheShowEnds) {
    auto* effect = RewardFireElfEffect::Create(&game->transform(), game->m_boardManager,
                                               game->m_bubbleSystem->gameObject()->GetComponent<EffectManager>());
    effect->Setup(camera);
    effect->StartReward(1);
    // The mark below must come after the elf has chosen its bubble and before it arrives, so the
    // wait ends at the first frame with a target. The list is tested for empty before its first
    // entry is read.
    ASSERT_GT(FramesUntil([&] { return !effect->m_fireElfs.empty() && effect->m_fireElfs[0]->HasTarget(); }), 0);
    OnBoardBubble* target = effect->m_fireElfs[0]->m_targetBubble;
    ASSERT_EQ(target, At(-2, 0));
    // The bubble is marked here, not taken off the board by the test; the pointer is used again
    // below.
    target->isMarkedTobeRemoved = true;
    const Engine::Ref<RewardFireElfEffect> alive(effect);
    // Two seconds at most for the fade and the end of the show; an elf that kept waiting for its
    // bubble would run into the limit.
    EXPECT_GT(FramesUntil([&] { return !alive.get() || !alive->IsPlaying(); }, 120), 0);
    target->isMarkedTobeRemoved = false;
    // The elf must not leave its tag on a bubble that was marked while it flew.
    EXPECT_FALSE(HasElf(target));
}

}  // namespace
