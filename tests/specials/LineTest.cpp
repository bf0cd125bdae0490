// Directional lasers and lightning: the source pops at once, then one bubble every 0.02 s outward, and the
// strike holds the round for at least 0.7 s. Frames count from the shot; the shot attaches on frame 1.
#include <gtest/gtest.h>

#include <algorithm>

#include "SpecialScene.h"
#include "board/BoardManager.h"
#include "board/HexGrid.h"
#include "view/BubbleView.h"

namespace {

using namespace SpecialTest;

/// The cells of the row that left the board by a pop, in the order they popped.
std::vector<int> PopOrder(const BoardScene& scene, int row) {
    std::vector<const TestSupport::BubbleTrace*> popped;
    for (const TestSupport::BubbleTrace& trace : scene.traces())
        if (trace.pos.y == row && trace.poppedFrame >= 0) popped.push_back(&trace);
    std::stable_sort(popped.begin(), popped.end(), [](auto* a, auto* b) { return a->poppedFrame < b->poppedFrame; });
    std::vector<int> columns;
    for (const TestSupport::BubbleTrace* trace : popped) columns.push_back(trace->pos.x);
    return columns;
}

TEST(LineTest, ALaserFiresItsRayOneBubbleAtATime) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -5, 5), {B(-4, -1, Kind::DirectionalLaser, 0, Tag::None, {{"rotation", 0}}),
                                              B(-3, -1), B(-1, -1), B(2, -1)})));
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {-5, -1});
    ASSERT_TRUE(scene.RunRound());

    // East from the laser, passing the empty cells. Each bubble is queued 0.02 s after the last and popped by
    // the next drain; the third drain comes at the end of its frame, where the round waited for its hang check.
    EXPECT_EQ(PoppedAt(scene, -4, -1), 1);
    EXPECT_EQ(PoppedAt(scene, -3, -1), 4);
    EXPECT_EQ(PoppedAt(scene, -1, -1), 6);
    EXPECT_EQ(PoppedAt(scene, 2, -1), 7);
    EXPECT_EQ(PoppedAt(scene, -5, -1), -1);
    EXPECT_EQ(scene.score(), 40);
    // At least 0.7 s from the laser's start on frame 1, then a frame; stage 0, stage 1 and the end follow.
    EXPECT_EQ(scene.SinceShot(scene.game->m_roundCompletedFrame), 47);
}

TEST(LineTest, ALaserWithAnEmptyRayStillHoldsTheRoundAndCounts) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -4, 5), {B(-5, 0, Kind::DirectionalLaser, 0, Tag::None, {{"rotation", 3}})})));
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {-5, -1});
    ASSERT_TRUE(scene.RunRound());

    // West from the leftmost column of a long row: nothing in the ray.
    EXPECT_EQ(PoppedAt(scene, -5, 0), 1);
    EXPECT_EQ(scene.BoardText(), "-4,0:Color:2 -3,0:Color:3 -2,0:Color:2 -1,0:Color:3 0,0:Color:2 1,0:Color:3 "
                                 "2,0:Color:2 3,0:Color:3 4,0:Color:2 5,0:Color:3 -5,-1:Color:4");
    EXPECT_EQ(scene.SinceShot(scene.game->m_roundCompletedFrame), 47);
    EXPECT_TRUE(scene.system->HasAnyPositiveBoardModify());
    EXPECT_EQ(scene.combo(), 1);
}

TEST(LineTest, ALaserRayEndsOneRowAboveTheTopOfTheStage) {
    // Twenty-three full rows: the top ones lie above the stage. The laser at the bottom left points north-east
    // and its ray climbs one column every two rows.
    std::vector<Json> bubbles;
    for (int y = 0; y >= -21; --y) bubbles = Join(bubbles, Row(y, -5, (y & 1) != 0 ? 4 : 5));
    bubbles.push_back(B(-5, -22, Kind::DirectionalLaser, 0, Tag::None, {{"rotation", 5}}));
    BoardScene scene;
    scene.LoadLevel(Level(bubbles));
    const int rayTop = scene.boardManager->GetVisibleTopRow(true, 1);
    ASSERT_LT(rayTop, -2);
    ASSERT_GT(rayTop, -21);
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {-5, -23});
    ASSERT_TRUE(scene.RunRound(2000));

    const Vector2Int laser = HexGrid::OffsetPointToCubePoint({-5, -22});
    for (int y = -21; y <= -2; ++y) {
        const Vector2Int cell = HexGrid::CubePointToOffsetPoint({laser.x, y});
        const TestSupport::BubbleTrace* trace = scene.Trace(cell.x, cell.y);
        ASSERT_NE(trace, nullptr) << cell.x << "," << cell.y;
        EXPECT_EQ(trace->poppedFrame >= 0, y <= rayTop) << cell.x << "," << cell.y;
    }
}

TEST(LineTest, LightningStrikesItsRowNearestColumnsFirst) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -5, 5), {B(-3, -1), B(-2, -1), B(-1, -1), B(0, -1, Kind::Lightning), B(1, -1),
                                              B(2, -1)})));
    scene.Shoot(BoardScene::Def(Kind::Color, 4), {0, -2});
    ASSERT_TRUE(scene.RunRound());

    EXPECT_EQ(PoppedAt(scene, 0, -1), 1);
    EXPECT_EQ(PopOrder(scene, -1), (std::vector<int>{0, -1, 1, -2, 2, -3}));
    EXPECT_EQ(PoppedAt(scene, -1, -1), 4);
    EXPECT_EQ(PoppedAt(scene, 1, -1), 6);
    // Row 0 stays; the shot under the struck row falls.
    EXPECT_EQ(scene.BoardText(), "-5,0:Color:3 -4,0:Color:2 -3,0:Color:3 -2,0:Color:2 -1,0:Color:3 0,0:Color:2 "
                                 "1,0:Color:3 2,0:Color:2 3,0:Color:3 4,0:Color:2 5,0:Color:3");
    EXPECT_GE(scene.Trace(0, -2)->cutFrame, 0);
    EXPECT_EQ(scene.SinceShot(scene.game->m_roundCompletedFrame) >= 44, true);
}

TEST(LineTest, ALightningShotThatCannotAttachStrikesTheRowItStoppedIn) {
    BoardScene scene;
    scene.LoadLevel(Level(Join(Row(0, -5, 5), {B(-1, -1), B(2, -1)})));
    BubbleDef lightning = BoardScene::Def(Kind::Lightning);
    lightning.tags = Tag::Booster;
    const Engine::Ref<BubbleView> view(scene.Fire(lightning));
    scene.system->m_context.playerBubble->cannotAttachToBoard = true;
    Engine::LogCapture log;
    scene.EndFlightAt({0, -1});
    ASSERT_TRUE(scene.RunRound());

    EXPECT_EQ(PoppedAt(scene, -1, -1), 4);
    EXPECT_EQ(PoppedAt(scene, 2, -1), 6);
    EXPECT_EQ(scene.At(0, -1), nullptr);
    // The shot's view went back to the factory without a pop: only the two struck bubbles scored.
    EXPECT_TRUE(view.get() == nullptr || !view->gameObject()->activeSelf());
    EXPECT_EQ(scene.score(), 20);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
