// Chain reactions: a special bubble struck by another's modifier re-enters the solve queue and fires in turn,
// each on its own schedule, all within the one round. Frames count from the shot; it attaches on frame 1.
#include <gtest/gtest.h>

#include "SpecialFixture.h"

namespace {

using namespace SpecialTest;

class ChainReactionTest : public SpecialFixture {};

TEST_F(ChainReactionTest, ABombSetsOffALaserWhoseRaySetsOffALightning) {
    // Row -1: a bomb next to a laser that points west along the row, a lightning further west and bubbles on
    // both sides. The shot touches the bomb alone.
    LoadRound(Level(Join(Row(0, -5, 5), {B(0, -1, Kind::Bomb), B(1, -1, Kind::DirectionalLaser, 0, Tag::None,
                                                                  {{"rotation", 3}}),
                                        B(-1, -1), B(-3, -1, Kind::Lightning), B(-5, -1), B(3, -1), B(4, -1)})));
    Shoot(Def(Kind::Color, 4), {0, -2});
    ASSERT_TRUE(RunRound());

    // The bomb pops a frame after the shot sets it off; its ring, the laser among it, 0.08 s later.
    EXPECT_EQ(PoppedAt(0, -1), 2);
    EXPECT_EQ(PoppedAt(1, -1), 8);
    EXPECT_EQ(PoppedAt(0, 0), 8);
    EXPECT_EQ(PoppedAt(1, 0), 8);
    // The laser fires first in that drain, so its ray still holds (-1, -1): it waits 0.02 s for it, finds it
    // popped by the ring and passes on over empty (-2, -1) to the lightning, 0.02 s later again.
    EXPECT_EQ(PoppedAt(-1, -1), 8);
    EXPECT_EQ(PoppedAt(-3, -1), 13);
    // The lightning strikes its row nearest columns first: (-5, -1) two columns away, then (3, -1) and (4, -1)
    // six and seven away, one every 0.02 s; the laser's own strike at (-5, -1) comes later and finds it gone.
    EXPECT_LT(PoppedAt(-5, -1), PoppedAt(3, -1));
    EXPECT_LT(PoppedAt(3, -1), PoppedAt(4, -1));
    EXPECT_EQ(BoardText(), "-5,0:Color:3 -4,0:Color:2 -3,0:Color:3 -2,0:Color:2 -1,0:Color:3 2,0:Color:2 "
                           "3,0:Color:3 4,0:Color:2 5,0:Color:3");
    // Each modifier that completed counted once: bomb, laser, lightning.
    EXPECT_EQ(bubbleSystem->m_context.modifierCompleteCount, 3);
    EXPECT_EQ(bubbleSystem->m_context.positiveBoardModifierCount, 3);
    EXPECT_EQ(Combo(), 1);
    // The lightning fired on frame 13 and holds the round for 0.7 s; then a frame, the stages and the end.
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), 13 + 42 + 4);
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

}  // namespace
