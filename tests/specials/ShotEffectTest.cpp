// Special bubbles that act on the shot or the shot supply: modified bubbles give or take a shot, black holes
// swallow the shot, spirit bubbles release their spirits, a random booster turns into a booster bubble.
// Frames count from the shot; the shot attaches on frame 1.
#include <gtest/gtest.h>

#include <set>

#include "SpecialScene.h"
#include "board/Board.h"
#include "engine/core/Random.h"
#include "engine/render/SortingGroup.h"
#include "play/BubbleTurret.h"
#include "view/BubbleView.h"

namespace {

using namespace SpecialTest;

struct ModifiedCase {
    const char* name;
    bool addState;
    int shotsAfter;
};

class ModifiedTest : public ::testing::TestWithParam<ModifiedCase> {};

TEST_P(ModifiedTest, TouchedByTheShotItGivesOrTakesAShotAndCounts) {
    BoardScene scene;
    scene.LoadLevel(
        Level(Join(Row(0, -2, 2), {B(0, -1, Kind::Modified, 0, Tag::None, {{"modifiedAddState", GetParam().addState}})}),
              5));
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {0, -2});
    scene.Step();
    EXPECT_EQ(scene.turret->GetBubbleCount(), GetParam().shotsAfter);
    EXPECT_EQ(PoppedAt(scene, 0, -1), 1);
    EXPECT_EQ(scene.system->m_context.positiveBoardModifierCount, 1);
    ASSERT_TRUE(scene.RunRound());
    EXPECT_EQ(scene.combo(), 1);
    EXPECT_EQ(scene.score(), 10);
}

INSTANTIATE_TEST_SUITE_P(States, ModifiedTest,
                         ::testing::Values(ModifiedCase{"Add", true, 6}, ModifiedCase{"Subtract", false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShotEffectTest, AModifiedBubbleStruckByABombStillActsButCountsNothingItself) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Bomb),
                                              B(-1, -1, Kind::Modified, 0, Tag::None, {{"modifiedAddState", true}})}),
                          5));
    // The shot touches the bomb only; the bomb's ring reaches the modified bubble.
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {1, -2});
    ASSERT_TRUE(scene.RunRound());
    EXPECT_EQ(PoppedAt(scene, -1, -1), 8);
    EXPECT_EQ(scene.turret->GetBubbleCount(), 6);
    EXPECT_EQ(scene.system->m_context.positiveBoardModifierCount, 1);
}

TEST(ShotEffectTest, AnOpenBlackHoleSwallowsTheShotWhileTheSystemStaysBusy) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::BlackHole)})));
    RecordingPointForce* forces = RecordForces(scene);
    BubbleView* view = scene.Shoot(BoardScene::Def(Kind::Color, 4), {0, -2})->bubbleView;
    const Engine::Ref<BubbleView> shotView(view);
    scene.Step();
    EXPECT_EQ(scene.At(0, -2), nullptr);
    EXPECT_TRUE(forces->m_absorbs.empty());
    scene.Step();
    EXPECT_EQ(forces->m_absorbs.size(), 1u);
    // The shot is carried above the board's bubbles, and the carrier follows the hole as it wobbles.
    ASSERT_NE(shotView.get(), nullptr);
    Engine::Transform* carrier = shotView->transform().parent();
    ASSERT_NE(carrier, nullptr);
    const Engine::SortingGroup* sorting = Engine::SortingGroup::OnObject(carrier->gameObject());
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(sorting->sortingLayerName(), "Default+1");
    EXPECT_EQ(sorting->sortingOrder(), 1);
    Engine::Transform& hole = scene.At(0, -1)->bubbleView->transform();
    hole.setLocalPosition(hole.localPosition() + Engine::Vector3{0.25f, -0.125f, 0.0f});
    scene.Step();
    EXPECT_NEAR(carrier->localPosition().x, 0.25f, 1e-5f);
    EXPECT_NEAR(carrier->localPosition().y, -0.125f, 1e-5f);
    // The spiral holds the system busy for 0.6 s; the round itself has completed meanwhile.
    EXPECT_EQ(scene.game->m_roundCompletedCount, 1);
    EXPECT_TRUE(scene.system->IsBusy());
    ASSERT_NE(shotView.get(), nullptr);
    EXPECT_LT(shotView->transform().localScale().x, 1.0f);
    int frames = 0;
    while (scene.system->IsBusy() && frames < 120) {
        scene.Step();
        ++frames;
    }
    EXPECT_FALSE(scene.system->IsBusy());
    // The spiral's tween starts on frame 2 and runs 0.6 s of real time.
    EXPECT_EQ(scene.SinceShot(Engine::Time::frameCount()), 37);
    EXPECT_TRUE(shotView.get() == nullptr || !shotView->gameObject()->activeSelf());
    EXPECT_EQ(scene.BoardText(), "-2,0:Color:2 -1,0:Color:3 0,0:Color:2 1,0:Color:3 2,0:Color:2 0,-1:BlackHole:0");
    EXPECT_EQ(scene.score(), 0);
}

TEST(ShotEffectTest, AClosedBlackHoleLetsTheShotStay) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::BlackHole, 0, Tag::AutoSwitchAbsorbState,
                                                {{"blackHoleCloseState", true}})})));
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {0, -2});
    scene.Step();
    ASSERT_NE(scene.At(0, -2), nullptr);
    EXPECT_FALSE(scene.system->m_busyLockObjects.size() > 0);
    ASSERT_TRUE(scene.RunRound());
    EXPECT_NE(scene.At(0, -2), nullptr);
}

TEST(ShotEffectTest, AShotThatMatchesIsNotSwallowed) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::BlackHole), B(1, -2, Kind::Color, 4), B(2, -2, Kind::Color, 4)})));
    RecordingPointForce* forces = RecordForces(scene);
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {0, -2});
    ASSERT_TRUE(scene.RunRound());
    EXPECT_TRUE(forces->m_absorbs.empty());
    EXPECT_EQ(PoppedAt(scene, 0, -2), 4);
    EXPECT_EQ(scene.score(), 30);
}

TEST(ShotEffectTest, ABlackHoleStruckByABombIsOnlyMarkedHit) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Bomb), B(-1, -1, Kind::BlackHole)})));
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {1, -2});
    scene.Steps(8);
    ASSERT_NE(scene.At(-1, -1), nullptr);
    EXPECT_TRUE(scene.At(-1, -1)->wasHit);
    ASSERT_TRUE(scene.RunRound());
    ASSERT_NE(scene.At(-1, -1), nullptr);
    EXPECT_FALSE(scene.At(-1, -1)->wasHit);
}

struct SpiritCase {
    const char* name;
    Kind kind;
    BubbleSpirit::SpiritType spirit;
};

class SpiritBubbleTest : public ::testing::TestWithParam<SpiritCase> {};

TEST_P(SpiritBubbleTest, TouchedByTheShotItReleasesThreeSpiritsAndLeaves) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -2, 2), {B(0, -1, GetParam().kind)})));
    SpiritRecorder* spirits = Install<SpiritRecorder>(scene, 0);
    const Engine::Vector3 at = scene.At(0, -1)->bubbleView->transform().position();
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {0, -2});
    scene.Step();
    EXPECT_EQ(PoppedAt(scene, 0, -1), 1);
    ASSERT_EQ(spirits->m_spirits.size(), 3u);
    for (const auto& [position, type] : spirits->m_spirits) {
        EXPECT_EQ(type, GetParam().spirit);
        EXPECT_EQ(position, at);
    }
    EXPECT_EQ(scene.system->m_context.positiveBoardModifierCount, 1);
    ASSERT_TRUE(scene.RunRound());
    EXPECT_EQ(scene.score(), 10);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpiritBubbleTest,
                         ::testing::Values(SpiritCase{"FireElf", Kind::Spirit, BubbleSpirit::SpiritType::FireElf},
                                           SpiritCase{"Rocket", Kind::LittleSpirit, BubbleSpirit::SpiritType::Rocket}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShotEffectTest, ABubbleCarryingAFireElfReleasesItWhenItPops) {
    BoardScene scene;
    scene.LoadLevel(Level({B(-1, 0, Kind::Color, 1, Tag::AttachedFireElf), B(0, 0, Kind::Color, 1), B(3, 0, Kind::Color, 2)}));
    SpiritRecorder* spirits = Install<SpiritRecorder>(scene, 0);
    scene.Shoot(BoardScene::Def(Kind::Color, 1), {1, 0});
    ASSERT_TRUE(scene.RunRound());
    ASSERT_EQ(spirits->m_spirits.size(), 1u);
    EXPECT_EQ(spirits->m_spirits[0].second, BubbleSpirit::SpiritType::FireElf);
}

TEST(ShotEffectTest, ARandomBoosterBrokenByTheShotBecomesABoosterBubble) {
    const std::set<Kind> boosters = {Kind::Bomb, Kind::Lightning, Kind::DirectionalLaser, Kind::LittleSpirit, Kind::Spirit};
    std::set<Kind> seen;
    for (int seed = 1; seed <= 12; ++seed) {
        BoardScene scene;
        scene.LoadLevel(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::RandomBooster)})));
        Engine::Random::InitState(static_cast<uint32_t>(seed));
        scene.Shoot(BoardScene::Def(Kind::Color, 4), {0, -2});
        scene.Step();
        OnBoardBubble* booster = scene.At(0, -1);
        ASSERT_NE(booster, nullptr);
        EXPECT_EQ(boosters.count(booster->def.kindType), 1u) << BubbleKind::ToString(booster->def.kindType);
        ASSERT_NE(booster->bubbleView, nullptr);
        EXPECT_EQ(booster->bubbleView->m_onBoardBubble, booster);
        if (booster->def.kindType == Kind::DirectionalLaser) {
            EXPECT_EQ((std::set<int>{0, 3, 4, 5}.count(booster->def.rotation)), 1u);
        }
        // The coloured shot is used up by the fragile bubble it broke.
        EXPECT_EQ(scene.At(0, -2), nullptr);
        seen.insert(booster->def.kindType);
        ASSERT_TRUE(scene.RunRound());
    }
    EXPECT_GE(seen.size(), 3u);
}

}  // namespace
