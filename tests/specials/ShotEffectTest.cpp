// Special bubbles that act on the shot or the shot supply: modified bubbles give or take a shot, black holes
// swallow the shot, spirit bubbles release their spirits, a random booster turns into a booster bubble.
// Frames count from the shot; the shot attaches on frame 1.
#include <gtest/gtest.h>

#include <set>

#include "SpecialFixture.h"
#include "board/Board.h"
#include "engine/core/Random.h"
#include "engine/render/SortingGroup.h"
#include "play/BubbleTurret.h"
#include "board/ShootBubbleQueue.h"
#include "board/BubbleView.h"

namespace {

using namespace SpecialTest;

class ShotEffectTest : public SpecialFixture {};

struct ModifiedCase {
    const char* name;
    // Goes into the level as modifiedAddState: true makes the touched bubble give a shot, false
    // makes it take one.
    bool addState;
    // Expected count from a level of 5 shots: 5 + 1 = 6 when adding, 5 - 1 = 4 when subtracting.
    // The shot the fixture fires is not taken off this count.
    int shotsAfter;
};

class ModifiedTest : public SpecialFixture, public ::testing::WithParamInterface<ModifiedCase> {};

TEST_P(ModifiedTest, TouchedByTheShotItGivesOrTakesAShotAndCounts) {
    LoadRound(
        Level(Join(Row(0, -2, 2), {B(0, -1, Kind::Modified, 0, Tag::None, {{"modifiedAddState", GetParam().addState}})}),
              5));
    // Colour 4 matches nothing in a row of colours 2 and 3, so the pop checked below can come only
    // from the touch.
    Shoot(Def(Kind::Color, 4), {0, -2});
    Step();
    EXPECT_EQ(turret->GetBubbleCount(), GetParam().shotsAfter);
    EXPECT_EQ(PoppedAt(0, -1), 1);
    EXPECT_EQ(bubbleSystem->m_context.positiveBoardModifierCount, 1);
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(Combo(), 1);
    EXPECT_EQ(Score(), 10);
}

INSTANTIATE_TEST_SUITE_P(States, ModifiedTest,
                         ::testing::Values(ModifiedCase{"Add", true, 6}, ModifiedCase{"Subtract", false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotEffectTest, AModifiedBubbleStruckByABombStillActsButCountsNothingItself) {
    LoadRound(Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Bomb),
                                              B(-1, -1, Kind::Modified, 0, Tag::None, {{"modifiedAddState", true}})}),
                          5));
    // The shot touches the bomb only; the bomb's ring reaches the modified bubble.
    Shoot(Def(Kind::Color, 4), {1, -2});
    ASSERT_TRUE(RunRound());
    // The ring is timed: the bomb is struck on frame 1, but the neighbour it reaches leaves the
    // board on frame 8.
    EXPECT_EQ(PoppedAt(-1, -1), 8);
    EXPECT_EQ(turret->GetBubbleCount(), 6);
    // The bomb and the modified bubble have both acted by now, yet the count is 1, the same as
    // when a modified bubble is touched alone.
    EXPECT_EQ(bubbleSystem->m_context.positiveBoardModifierCount, 1);
}

TEST_F(ShotEffectTest, ATakenShotComesFromTheAddedShotsFirstThenFromTheLastPredefinedOnes) {
    LoadRound(Level(Row(0, -2, 2), 1));
    queue->m_playerBubbleList = {Def(Kind::Color, 1), Def(Kind::Color, 2)};
    // One added shot from the level's ballCount plus the two predefined ones.
    EXPECT_EQ(turret->GetBubbleCount(), 3);
    turret->PunishPlayerWithBubble(1);
    EXPECT_EQ(queue->m_virtualPlayerBubbleCount, 0);
    turret->PunishPlayerWithBubble(1);
    // The entry shot last (list position 0) goes; the next shot stays.
    ASSERT_EQ(queue->m_playerBubbleList.size(), 1u);
    EXPECT_EQ(queue->m_playerBubbleList[0].color, 2);
    // The return value is what could not be taken: 3 asked for, 1 left in the list, so 2 remain
    // and the count stops at 0 instead of going negative.
    EXPECT_EQ(queue->DecreasePlayerBubble(3), 2);
    EXPECT_EQ(turret->GetBubbleCount(), 0);
    turret->RewardPlayerWithBubble(1);
    EXPECT_EQ(turret->GetBubbleCount(), 1);
}

TEST_F(ShotEffectTest, AnOpenBlackHoleSwallowsTheShotWhileTheSystemStaysBusy) {
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::BlackHole)})));
    RecordingPointForce* forces = RecordForces();
    // Held through a Ref because the view may be gone once the spiral ends; the closing checks
    // accept a null Ref as well as an inactive view.
    const Engine::Ref<BubbleView> shotView(Fire(Def(Kind::Color, 4)));
    EndFlightAt({0, -2});
    Step();
    // The shot is already off its cell on frame 1, while the pull on the springs follows one frame
    // later.
    EXPECT_EQ(At(0, -2), nullptr);
    EXPECT_TRUE(forces->m_absorbs.empty());
    Step();
    EXPECT_EQ(forces->m_absorbs.size(), 1u);
    // The shot is carried above the board's bubbles, and the carrier follows the hole as it wobbles.
    ASSERT_NE(shotView.get(), nullptr);
    Engine::Transform* carrier = shotView->transform().parent();
    ASSERT_NE(carrier, nullptr);
    const Engine::SortingGroup* sorting = Engine::SortingGroup::OnObject(carrier->gameObject());
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(sorting->sortingLayerName(), "Default+1");
    EXPECT_EQ(sorting->sortingOrder(), 1);
    // The hole is moved by hand to stand in for a wobble. The carrier's local position must then
    // equal the offset itself, 0.25 and -0.125, not the hole's place on the board.
    Engine::Transform& hole = At(0, -1)->bubbleView->transform();
    hole.setLocalPosition(hole.localPosition() + Engine::Vector3{0.25f, -0.125f, 0.0f});
    Step();
    EXPECT_NEAR(carrier->localPosition().x, 0.25f, 1e-5f);
    EXPECT_NEAR(carrier->localPosition().y, -0.125f, 1e-5f);
    // The spiral holds the system busy for 0.6 s; the round itself has completed meanwhile.
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
    EXPECT_TRUE(bubbleSystem->IsBusy());
    ASSERT_NE(shotView.get(), nullptr);
    EXPECT_LT(shotView->transform().localScale().x, 1.0f);
    int frames = 0;
    // The limit of 120 frames makes a lock that is never released fail the next check instead of
    // hanging the test.
    while (bubbleSystem->IsBusy() && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(bubbleSystem->IsBusy());
    // The spiral's tween starts on frame 2 and runs 0.6 s of real time.
    EXPECT_EQ(SinceShot(Engine::Time::frameCount()), 37);
    EXPECT_TRUE(shotView.get() == nullptr || !shotView->gameObject()->activeSelf());
    // The row and the hole are unchanged and no colour 4 bubble is listed, so the shot vanished
    // without a pop, which is also why the score stays 0.
    EXPECT_EQ(BoardText(), "-2,0:Color:2 -1,0:Color:3 0,0:Color:2 1,0:Color:3 2,0:Color:2 0,-1:BlackHole:0");
    EXPECT_EQ(Score(), 0);
}

TEST_F(ShotEffectTest, AClosedBlackHoleLetsTheShotStay) {
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::BlackHole, 0, Tag::AutoSwitchAbsorbState,
                                                {{"blackHoleCloseState", true}})})));
    Shoot(Def(Kind::Color, 4), {0, -2});
    Step();
    ASSERT_NE(At(0, -2), nullptr);
    EXPECT_FALSE(bubbleSystem->m_busyLockObjects.size() > 0);
    ASSERT_TRUE(RunRound());
    // The tag makes the hole switch to open at stage 0 of this same round. The shot attached while
    // it was closed, so the later opening must not swallow it.
    EXPECT_NE(At(0, -2), nullptr);
}

TEST_F(ShotEffectTest, AShotThatMatchesIsNotSwallowed) {
    // The shot lands beside the hole and also completes three of colour 4 with cells 1,-2 and
    // 2,-2. The match wins: no pull is recorded and three pops score 3 x 10 = 30.
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::BlackHole), B(1, -2, Kind::Color, 4), B(2, -2, Kind::Color, 4)})));
    RecordingPointForce* forces = RecordForces();
    Shoot(Def(Kind::Color, 4), {0, -2});
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(forces->m_absorbs.empty());
    EXPECT_EQ(PoppedAt(0, -2), 4);
    EXPECT_EQ(Score(), 30);
}

TEST_F(ShotEffectTest, ABlackHoleStruckByABombIsOnlyMarkedHit) {
    LoadRound(Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Bomb), B(-1, -1, Kind::BlackHole)})));
    // Cell 1,-2 borders the bomb but not the hole. A shot touching the open hole would be
    // swallowed, and the test would no longer show what the bomb does to it.
    Shoot(Def(Kind::Color, 4), {1, -2});
    // Frame 8 is when the bomb's ring reaches this neighbour, as with the modified bubble struck
    // in the same cell.
    Steps(8);
    ASSERT_NE(At(-1, -1), nullptr);
    EXPECT_TRUE(At(-1, -1)->wasHit);
    ASSERT_TRUE(RunRound());
    ASSERT_NE(At(-1, -1), nullptr);
    // The mark lasts for the round only; it is cleared by the time the round completes, and the
    // hole itself survives.
    EXPECT_FALSE(At(-1, -1)->wasHit);
}

struct SpiritCase {
    const char* name;
    Kind kind;
    BubbleSpirit::SpiritType spirit;
};

class SpiritBubbleTest : public SpecialFixture, public ::testing::WithParamInterface<SpiritCase> {};

TEST_P(SpiritBubbleTest, TouchedByTheShotItReleasesThreeSpiritsAndLeaves) {
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, GetParam().kind)})));
    // The recorder notes each request without creating a spirit, so no spirit flies on to strike
    // other bubbles and the score stays that of one pop.
    SpiritRecorder* spirits = Install<SpiritRecorder>();
    // Read before the shot, since the bubble has left the board after the first frame.
    const Engine::Vector3 at = At(0, -1)->bubbleView->transform().position();
    Shoot(Def(Kind::Color, 4), {0, -2});
    Step();
    EXPECT_EQ(PoppedAt(0, -1), 1);
    ASSERT_EQ(spirits->m_spirits.size(), 3u);
    for (const auto& [position, type] : spirits->m_spirits) {
        EXPECT_EQ(type, GetParam().spirit);
        EXPECT_EQ(position, at);
    }
    EXPECT_EQ(bubbleSystem->m_context.positiveBoardModifierCount, 1);
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(Score(), 10);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpiritBubbleTest,
                         ::testing::Values(SpiritCase{"FireElf", Kind::Spirit, BubbleSpirit::SpiritType::FireElf},
                                           SpiritCase{"Rocket", Kind::LittleSpirit, BubbleSpirit::SpiritType::Rocket}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotEffectTest, ABubbleCarryingAFireElfReleasesItWhenItPops) {
    LoadRound(Level({B(-1, 0, Kind::Color, 1, Tag::AttachedFireElf), B(0, 0, Kind::Color, 1), B(3, 0, Kind::Color, 2)}));
    SpiritRecorder* spirits = Install<SpiritRecorder>();
    // The shot at 1,0 makes three of colour 1 with 0,0 and -1,0. Only the bubble at -1,0 carries
    // the tag, so three pops release just one spirit.
    Shoot(Def(Kind::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    ASSERT_EQ(spirits->m_spirits.size(), 1u);
    EXPECT_EQ(spirits->m_spirits[0].second, BubbleSpirit::SpiritType::FireElf);
}

class RandomBoosterTest : public SpecialFixture, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RandomBoosterTest, BrokenByTheShotItBecomesABoosterBubble) {
    // The seed decides the kind, so the test accepts these five instead of tying each seed to one
    // result.
    const std::set<Kind> boosters = {Kind::Bomb, Kind::Lightning, Kind::DirectionalLaser, Kind::LittleSpirit,
                                     Kind::Spirit};
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::RandomBooster)})));
    // Seeded after the level is loaded, so that random draws made while loading cannot shift the
    // one that picks the booster.
    Engine::Random::InitState(GetParam());
    Shoot(Def(Kind::Color, 4), {0, -2});
    Step();
    OnBoardBubble* booster = At(0, -1);
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(boosters.count(booster->def.kindType), 1u) << BubbleKind::ToString(booster->def.kindType);
    ASSERT_NE(booster->bubbleView, nullptr);
    // The view must point back at the bubble and report its new kind; a view left over from the
    // random booster would fail here.
    EXPECT_EQ(booster->bubbleView->m_onBoardBubble, booster);
    EXPECT_EQ(booster->bubbleView->m_bubbleKind(), booster->def.kindType);
    if (booster->def.kindType == Kind::DirectionalLaser) {
        // These are the four rotations that the laser controller itself draws from.
        EXPECT_EQ((std::set<int>{0, 3, 4, 5}.count(booster->def.rotation)), 1u);
    }
    // The coloured shot is used up by the fragile bubble it broke; the new booster waits for its own strike.
    EXPECT_EQ(At(0, -2), nullptr);
    ASSERT_TRUE(RunRound());
    // Compares the pointer, not just the kind: the same bubble object must still sit in the cell
    // when the round is over.
    EXPECT_EQ(At(0, -1), booster);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBoosterTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
