// Bombs and big bombs: the blast pops the bomb one frame after it fires, then its rings 0.08 s apart, with a
// push of 200 on the board and 250 from the booster bar. Frames count from the shot; the shot attaches on frame 1.
#include <gtest/gtest.h>

#include "SpecialFixture.h"

namespace {

using namespace SpecialTest;

class BombTest : public SpecialFixture {};

TEST_F(BombTest, ABombTouchedByTheShotPopsItselfThenItsRing) {
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::Bomb)})));
    RecordingPointForce* forces = RecordForces();
    Shoot(Def(Kind::Color, 4), {0, -2});
    ASSERT_TRUE(RunRound());

    // The bomb goes off when the shot attaches and pops itself a frame later; its ring (the shot and the two
    // roof bubbles above it) waits 0.08 s and is popped by the next drain.
    EXPECT_EQ(PoppedAt(0, -1), 2);
    EXPECT_EQ(PoppedAt(0, -2), 8);
    EXPECT_EQ(PoppedAt(0, 0), 8);
    EXPECT_EQ(PoppedAt(1, 0), 8);
    EXPECT_EQ(BoardText(), "-2,0:Color:2 -1,0:Color:3 2,0:Color:2");
    ASSERT_EQ(forces->m_circles.size(), 1u);
    EXPECT_EQ(forces->m_circles[0].second, 200.0f);
    EXPECT_EQ(Score(), 40);
    EXPECT_EQ(Combo(), 1);
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

TEST_F(BombTest, ABigBombFromTheBoosterBarPopsTwoRingsAndPushesHarder) {
    LoadRound(Level(Join(Row(0, -3, 3), Row(-1, -3, 2))));
    RecordingPointForce* forces = RecordForces();
    Shoot(Def(Kind::BigBomb), {0, -2});
    ASSERT_TRUE(RunRound());

    EXPECT_EQ(PoppedAt(0, -2), 2);
    // Distance 1: the row above next to the bomb; distance 2: the roof bubbles within two cells.
    for (const Vector2Int cell : {Vector2Int{-1, -1}, Vector2Int{0, -1}}) EXPECT_EQ(PoppedAt(cell.x, cell.y), 8);
    for (const Vector2Int cell : {Vector2Int{-2, -1}, Vector2Int{1, -1}, Vector2Int{-1, 0}, Vector2Int{0, 0},
                                  Vector2Int{1, 0}})
        EXPECT_EQ(PoppedAt(cell.x, cell.y), 13) << cell.x << "," << cell.y;
    EXPECT_EQ(PoppedAt(2, 0), -1);
    EXPECT_EQ(PoppedAt(-2, 0), -1);
    ASSERT_EQ(forces->m_circles.size(), 1u);
    EXPECT_EQ(forces->m_circles[0].second, 250.0f);
}

TEST_F(BombTest, ABombInTheBlastGoesOffOnItsOwnScheduleAfterTheFirst) {
    LoadRound(Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Bomb), B(-1, -1, Kind::Bomb), B(-2, -1)})));
    RecordingPointForce* forces = RecordForces();
    Shoot(Def(Kind::Color, 4), {1, -2});
    ASSERT_TRUE(RunRound());

    // The first blast's ring strikes the second bomb, which goes off then, pops itself a frame later and its
    // own ring 0.08 s after that.
    EXPECT_EQ(PoppedAt(0, -1), 2);
    EXPECT_EQ(PoppedAt(0, 0), 8);
    EXPECT_EQ(PoppedAt(-1, -1), 9);
    EXPECT_EQ(PoppedAt(-2, -1), 15);
    EXPECT_EQ(PoppedAt(-1, 0), 15);
    EXPECT_EQ(BoardText(), "-3,0:Color:3 -2,0:Color:2 2,0:Color:2 3,0:Color:3");
    EXPECT_EQ(forces->m_circles.size(), 2u);
}

}  // namespace
