/*
 * Checks how a line built from points measures its length and turns a distance along it into a
 * point or a segment. Several tests share one L-shaped line, so expected values can be worked out
 * by hand; others cover empty, zero-length and rebuilt lines.
 */
#include "core/Line.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

using Engine::Vector2;
using Morvu::Line;

// An L-shaped line: (0,0) -> (3,0) -> (3,4), total length 7.
Line MakeL() {
    Line line;
    // The count of 3 is smaller than the list, so (99,99) must be left out; with it the length
    // would not be 7.
    line.UpdateWithPoints({{0, 0}, {3, 0}, {3, 4}, {99, 99}}, 3);
    return line;
}

TEST(Line, SegmentsCarryLengthsDirectionsAndStartDistances) {
    const Line line = MakeL();
    ASSERT_EQ(line.segmentCount(), 2);
    EXPECT_FLOAT_EQ(line.totalDistance(), 7.0f);
    EXPECT_EQ(line.segment(0).normal, Vector2(1, 0));
    EXPECT_FLOAT_EQ(line.segment(1).startDistance, 3.0f);
    EXPECT_FLOAT_EQ(line.segment(1).distance, 4.0f);
    EXPECT_EQ(line.segment(1).normal, Vector2(0, 1));
}

struct PositionCase {
    const char* name;
    float distance;
    bool clamp;
    bool found;
    Vector2 point;
};

class LinePosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(LinePosition, PointAtDistance) {
    const PositionCase& c = GetParam();
    const Line line = MakeL();
    Vector2 point{-100, -100};
    EXPECT_EQ(line.DistanceToPosition(point, c.distance, c.clamp), c.found);
    if (c.found) {
        EXPECT_NEAR(point.x, c.point.x, 1e-5f);
        EXPECT_NEAR(point.y, c.point.y, 1e-5f);
    }
}

// Distance 5 uses up the 3 of the first segment and goes 2 up the second, giving (3,2). Without
// clamp, distances outside 0 to 7 are not found; with it, both 8 and -1 give the end point.
INSTANTIATE_TEST_SUITE_P(Distances, LinePosition,
                         ::testing::Values(PositionCase{"Start", 0, false, true, {0, 0}},
                                           PositionCase{"OnFirst", 1.5f, false, true, {1.5f, 0}},
                                           PositionCase{"Corner", 3, false, true, {3, 0}},
                                           PositionCase{"OnSecond", 5, false, true, {3, 2}},
                                           PositionCase{"ExactlyTheEnd", 7, false, true, {3, 4}},
                                           PositionCase{"BeyondTheEnd", 8, false, false, {}},
                                           PositionCase{"BeyondTheEndClamped", 8, true, true, {3, 4}},
                                           PositionCase{"BelowZero", -1, false, false, {}},
                                           PositionCase{"BelowZeroClamped", -1, true, true, {3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Line, ZeroLengthSegmentHasNoDirectionAndYieldsItsStart) {
    Line line;
    line.UpdateWithPoints({{2, 2}, {2, 2}}, 2);
    // A length of 0 has no direction, so the normal is zero instead of the result of a division by
    // zero.
    EXPECT_EQ(line.segment(0).normal, Vector2(0, 0));
    Vector2 point;
    ASSERT_TRUE(line.DistanceToPosition(point, 0));
    EXPECT_EQ(point, Vector2(2, 2));
    ASSERT_NE(line.DistanceToSeg(0), nullptr);
}

TEST(Line, SegmentLookupFindsTheFirstHoldingTheDistance) {
    const Line line = MakeL();
    // Distance 3 ends the first segment and starts the second; the earlier one wins.
    EXPECT_EQ(line.DistanceToSeg(3), &line.segment(0));
    EXPECT_EQ(line.DistanceToSeg(3.5f), &line.segment(1));
    EXPECT_EQ(line.DistanceToSeg(7.5f), nullptr);
    EXPECT_EQ(Line().DistanceToSeg(0), nullptr);
}

TEST(Line, ShorterRebuildReusesTheSegmentStore) {
    Line line = MakeL();
    const Line::Segment* first = &line.segment(0);
    line.UpdateWithPoints({{0, 0}, {0, -2}}, 2);
    EXPECT_EQ(line.segmentCount(), 1);
    EXPECT_EQ(&line.segment(0), first);
    EXPECT_FLOAT_EQ(line.totalDistance(), 2.0f);
    Vector2 point;
    // The former second segment covered 3 to 7. Distance 5 must not be found there after the
    // rebuild to length 2.
    EXPECT_FALSE(line.DistanceToPosition(point, 5));
    ASSERT_TRUE(line.DistanceToPosition(point, 5, true));
    EXPECT_EQ(point, Vector2(0, -2));
}

TEST(Line, TooFewPointsAreReportedAndLeaveAnEmptyLine) {
    Line line = MakeL();
    Engine::LogCapture log;
    // The count exceeds the two points given, and the later count of 1 forms no segment. Each call
    // logs one error, and on the empty line even a clamped lookup finds nothing.
    line.UpdateWithPoints({{0, 0}, {1, 0}}, 3);
    EXPECT_EQ(line.segmentCount(), 0);
    line.UpdateWithPoints({{0, 0}}, 1);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 2u);
    Vector2 point;
    EXPECT_FALSE(line.DistanceToPosition(point, 0, true));
}

}  // namespace
