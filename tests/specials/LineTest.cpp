// Directional lasers and lightning: the source pops at once, then one bubble every 0.02 s outward, and the
// strike holds the round for at least 0.7 s. Frames count from the shot; the shot attaches on frame 1.
#include <gtest/gtest.h>

#include <algorithm>

#include "SpecialFixture.h"
#include "board/BoardManager.h"
#include "board/HexGrid.h"
#include "board/BubbleView.h"

namespace {

using namespace SpecialTest;

class LineTest : public SpecialFixture {
protected:
    /// The columns of the row, from `fromX` to `toX`, whose bubbles left the board by a pop, in pop order.
    std::vector<int> PopOrder(int row, int fromX, int toX) const {
        std::vector<std::pair<int, int>> popped;
        for (int x = fromX; x <= toX; ++x)
            if (const int frame = PoppedAt(x, row); frame >= 0) popped.push_back({frame, x});
        std::stable_sort(popped.begin(), popped.end(), [](auto a, auto b) { return a.first < b.first; });
        std::vector<int> columns;
        for (const auto& [frame, x] : popped) columns.push_back(x);
        return columns;
    }
};

TEST_F(LineTest, ALaserFiresItsRayOneBubbleAtATime) {
    LoadRound(Level(Join(Row(0, -5, 5), {B(-4, -1, Kind::DirectionalLaser, 0, Tag::None, {{"rotation", 0}}),
                                              B(-3, -1), B(-1, -1), B(2, -1)})));
    Shoot(Def(Kind::Color, 4), {-5, -1});
    ASSERT_TRUE(RunRound());

    // East from the laser, passing the empty cells. Each bubble is queued 0.02 s after the last and popped by
    // the next drain; the third drain comes at the end of its frame, where the round waited for its hang check.
    EXPECT_EQ(PoppedAt(-4, -1), 1);
    EXPECT_EQ(PoppedAt(-3, -1), 4);
    EXPECT_EQ(PoppedAt(-1, -1), 6);
    EXPECT_EQ(PoppedAt(2, -1), 7);
    EXPECT_EQ(PoppedAt(-5, -1), -1);
    EXPECT_EQ(Score(), 40);
    // At least 0.7 s from the laser's start on frame 1, then a frame; stage 0, stage 1 and the end follow.
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), 47);
}

TEST_F(LineTest, ALaserWithAnEmptyRayStillHoldsTheRoundAndCounts) {
    LoadRound(Level(Join(Row(0, -4, 5), {B(-5, 0, Kind::DirectionalLaser, 0, Tag::None, {{"rotation", 3}})})));
    Shoot(Def(Kind::Color, 4), {-5, -1});
    ASSERT_TRUE(RunRound());

    // West from the leftmost column of a long row: nothing in the ray.
    EXPECT_EQ(PoppedAt(-5, 0), 1);
    EXPECT_EQ(BoardText(), "-4,0:Color:2 -3,0:Color:3 -2,0:Color:2 -1,0:Color:3 0,0:Color:2 1,0:Color:3 "
                                 "2,0:Color:2 3,0:Color:3 4,0:Color:2 5,0:Color:3 -5,-1:Color:4");
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), 47);
    EXPECT_TRUE(bubbleSystem->HasAnyPositiveBoardModify());
    EXPECT_EQ(Combo(), 1);
}

TEST_F(LineTest, ALaserRayEndsOneRowAboveTheTopOfTheStage) {
    // Twenty-three full rows: the top ones lie above the stage. The laser at the bottom left points north-east
    // and its ray climbs one column every two rows.
    std::vector<Json> bubbles;
    for (int y = 0; y >= -21; --y) bubbles = Join(bubbles, Row(y, -5, (y & 1) != 0 ? 4 : 5));
    bubbles.push_back(B(-5, -22, Kind::DirectionalLaser, 0, Tag::None, {{"rotation", 5}}));
    LoadRound(Level(bubbles));
    const int rayTop = manager->GetVisibleTopRow(true, 1);
    ASSERT_LT(rayTop, -2);
    ASSERT_GT(rayTop, -21);
    Shoot(Def(Kind::Color, 4), {-5, -23});
    ASSERT_TRUE(RunRound(2000));

    const Vector2Int laser = HexGrid::OffsetPointToCubePoint({-5, -22});
    for (int y = -21; y <= -2; ++y) {
        const Vector2Int cell = HexGrid::CubePointToOffsetPoint({laser.x, y});
        const TestSupport::BubbleTrace* trace = Trace(cell.x, cell.y);
        ASSERT_NE(trace, nullptr) << cell.x << "," << cell.y;
        EXPECT_EQ(trace->poppedFrame >= 0, y <= rayTop) << cell.x << "," << cell.y;
    }
}

TEST_F(LineTest, LightningStrikesItsRowNearestColumnsFirst) {
    LoadRound(Level(Join(Row(0, -5, 5), {B(-3, -1), B(-2, -1), B(-1, -1), B(0, -1, Kind::Lightning), B(1, -1),
                                              B(2, -1)})));
    Shoot(Def(Kind::Color, 4), {0, -2});
    ASSERT_TRUE(RunRound());

    EXPECT_EQ(PoppedAt(0, -1), 1);
    EXPECT_EQ(PopOrder(-1, -5, 4), (std::vector<int>{0, -1, 1, -2, 2, -3}));
    EXPECT_EQ(PoppedAt(-1, -1), 4);
    EXPECT_EQ(PoppedAt(1, -1), 6);
    // Row 0 stays; the shot under the struck row falls.
    EXPECT_EQ(BoardText(), "-5,0:Color:3 -4,0:Color:2 -3,0:Color:3 -2,0:Color:2 -1,0:Color:3 0,0:Color:2 "
                                 "1,0:Color:3 2,0:Color:2 3,0:Color:3 4,0:Color:2 5,0:Color:3");
    EXPECT_GE(Trace(0, -2)->cutFrame, 0);
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame) >= 44, true);
}

TEST_F(LineTest, ALightningShotThatCannotAttachStrikesTheRowItStoppedIn) {
    LoadRound(Level(Join(Row(0, -5, 5), {B(-1, -1), B(2, -1)})));
    BubbleDef lightning = Def(Kind::Lightning);
    lightning.tags = Tag::Booster;
    const Engine::Ref<BubbleView> view(Fire(lightning));
    bubbleSystem->m_context.playerBubble->cannotAttachToBoard = true;
    log.Clear();
    EndFlightAt({0, -1});
    ASSERT_TRUE(RunRound());

    EXPECT_EQ(PoppedAt(-1, -1), 4);
    EXPECT_EQ(PoppedAt(2, -1), 6);
    EXPECT_EQ(At(0, -1), nullptr);
    // The shot's view went back to the factory without a pop: only the two struck bubbles scored.
    EXPECT_TRUE(view.get() == nullptr || !view->gameObject()->activeSelf());
    EXPECT_EQ(Score(), 20);
    // Nothing went wrong; the round still ends the level, which had no shot left.
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

}  // namespace
