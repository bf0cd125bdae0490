// Volcanoes fire once per round when the board first comes to rest: each visible volcano without a web aims
// at the first bubbles below it and hands its drop to the volcano controller; a drop that lands strikes its
// targets still on the board.
#include <gtest/gtest.h>

#include "SpecialFixture.h"

namespace {

using namespace SpecialTest;

/// A volcano controller that keeps the round waiting while it holds its drops.
class HoldingVolcano : public VolcanoRecorder {
public:
    bool GetIsRunning() const override { return m_holding && !m_drops.empty(); }
    bool m_holding = true;
};

class VolcanoTest : public SpecialFixture {
protected:
    std::vector<Vector2Int> Targets(const VolcanoRecorder::Drop& drop) const {
        std::vector<Vector2Int> cells;
        for (const OnBoardBubble* bubble : drop.targets) cells.push_back(bubble->pos());
        return cells;
    }
};

TEST_F(VolcanoTest, AVolcanoAimsAtTheTwoBubblesDiagonallyBelowIt) {
    LoadRound(Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Volcano), B(0, -2), B(1, -2), B(0, -3)})));
    auto* volcano = Install<VolcanoRecorder>(1);
    Shoot(Def(Kind::Color, 4), {-3, -1});
    ASSERT_TRUE(RunRound());
    ASSERT_EQ(volcano->m_drops.size(), 1u);
    EXPECT_EQ(Targets(volcano->m_drops[0]), (std::vector<Vector2Int>{{0, -2}, {1, -2}}));
    EXPECT_EQ(volcano->m_drops[0].from, At(0, -1)->boardPosition);
    // It counts no positive event: the round's shot popped nothing.
    EXPECT_EQ(Combo(), 0);
}

TEST_F(VolcanoTest, WithTheCellsBelowEmptyItAimsDownItsColumn) {
    // (0, -3) is held up by the column on the left; (0, -2) and (1, -2) are empty.
    LoadRound(Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Volcano), B(-1, -1), B(-1, -2), B(-1, -3), B(0, -3)})));
    auto* volcano = Install<VolcanoRecorder>(1);
    Shoot(Def(Kind::Color, 4), {3, -1});
    ASSERT_TRUE(RunRound());
    ASSERT_EQ(volcano->m_drops.size(), 1u);
    EXPECT_EQ(Targets(volcano->m_drops[0]), (std::vector<Vector2Int>{{0, -3}}));
}

TEST_F(VolcanoTest, AVolcanoWithNothingBelowFiresAtNothingAndOneUnderAWebDoesNotFire) {
    LoadRound(Level(Join(Row(0, -3, 3), {B(-2, -1, Kind::Volcano), B(2, -1, Kind::Volcano, 0, Tag::SpiderWeb)})));
    auto* volcano = Install<VolcanoRecorder>(1);
    Shoot(Def(Kind::Color, 4), {0, -1});
    ASSERT_TRUE(RunRound());
    ASSERT_EQ(volcano->m_drops.size(), 1u);
    EXPECT_EQ(volcano->m_drops[0].from, At(-2, -1)->boardPosition);
    EXPECT_TRUE(volcano->m_drops[0].targets.empty());
}

TEST_F(VolcanoTest, TheVolcanoesFireOncePerRoundAndTheLandedDropStrikesItsTargets) {
    LoadRound(Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Volcano), B(0, -2), B(1, -2, Kind::Color, 2, Tag::Blocker)})));
    auto* volcano = Install<HoldingVolcano>(1);
    Shoot(Def(Kind::Color, 4), {-3, -1});
    for (int i = 0; i < 60 && volcano->m_drops.empty(); ++i) Step();
    ASSERT_EQ(volcano->m_drops.size(), 1u);
    // Stage 0 of the round has closed the blocker, which the volcano still aims at.
    EXPECT_TRUE(At(1, -2)->def.blockerCloseState);
    EXPECT_EQ(volcano->m_drops[0].targets.size(), 2u);
    // The round waits for the drop in flight.
    Steps(30);
    EXPECT_EQ(testGame->m_roundCompletedCount, 0);
    EXPECT_EQ(volcano->m_drops.size(), 1u);

    bubbleSystem->OnVolcanoDropReach(volcano->m_drops[0].targets);
    volcano->m_holding = false;
    ASSERT_TRUE(RunRound());
    // The open bubble is struck and pops; the closed blocker is not even queued.
    EXPECT_GE(PoppedAt(0, -2), 0);
    EXPECT_EQ(PoppedAt(1, -2), -1);
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(volcano->m_drops.size(), 1u);
}

TEST_F(VolcanoTest, ABoardWithoutVolcanoesStartsNoVolcanoModifier) {
    LoadRound(Level(Row(0, -3, 3)));
    auto* volcano = Install<VolcanoRecorder>(1);
    Shoot(Def(Kind::Color, 4), {0, -1});
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(volcano->m_drops.empty());
    EXPECT_EQ(bubbleSystem->m_context.modifierCompleteCount, 0);
}

}  // namespace
