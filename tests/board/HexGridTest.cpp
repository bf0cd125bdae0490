/*
 * Checks hex grid arithmetic in two coordinate systems: offset points, which are column and row,
 * and cube points, whose third coordinate is left out because it is always -x - y. The neighbour
 * and range tables are looked up by row parity and hold offset steps, while ranges, rings,
 * distances, rotations and pixel positions work on cube points. Many expectations are literal
 * tables whose order counts, and others are checked against a second way of computing the same
 * thing. The tests share constants but no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/HexGrid.h"
#include "board/HexGridExtension.h"

namespace Morvu::BubbleGameNS {
namespace {

using Engine::Vector2;
using Engine::Vector2Int;
using Pattern = BubblePattern::Type;
using Points = std::vector<Vector2Int>;

// Copies the view into a vector, because a span has no equality operator for EXPECT_EQ to use.
Points ToVector(std::span<const Vector2Int> span) { return Points(span.begin(), span.end()); }

std::string Describe(Vector2Int p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// The rule behind the table is cube x = offset x - floor(y / 2), with y unchanged. The floor
// matters below zero: for (0, -1) it is -1 and gives x = 1, where a division that cuts towards
// zero would give 0. For (-10, 1999) it is 999 and gives -1009.
TEST(HexGrid, OffsetAndCubeConversions) {
    struct Case {
        Vector2Int offset;
        Vector2Int cube;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},   {{3, 0}, {3, 0}},    {{0, 1}, {0, 1}},    {{2, 1}, {2, 1}},   {{0, 2}, {-1, 2}},
        {{0, 3}, {-1, 3}},  {{-4, 5}, {-6, 5}},  {{0, -1}, {1, -1}},  {{0, -2}, {1, -2}}, {{0, -3}, {2, -3}},
        {{-5, -1}, {-4, -1}}, {{7, -600}, {307, -600}}, {{-10, 1999}, {-1009, 1999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.offset));
        EXPECT_EQ(HexGridExtension::OffsetPointToCubePoint(c.offset), c.cube);
        EXPECT_EQ(HexGridExtension::CubePointToOffsetPoint(c.cube), c.offset);
        EXPECT_EQ(HexGrid::OffsetPointToCubePoint(c.offset), c.cube);
        EXPECT_EQ(HexGrid::CubePointToOffsetPoint(c.cube), c.offset);
        int x = 0, y = 0;
        // The form with output parameters must agree with the one that returns a point; x and y
        // are overwritten again by the way back.
        HexGrid::OffsetPointToCubePoint(c.offset.x, c.offset.y, x, y);
        EXPECT_EQ((Vector2Int{x, y}), c.cube);
        HexGrid::CubePointToOffsetPoint(c.cube.x, c.cube.y, x, y);
        EXPECT_EQ((Vector2Int{x, y}), c.offset);
    }
}

// Negative odd rows are listed because -3 % 2 is -1 in C++, so a parity test that compares with 1
// would take them for even.
TEST(HexGrid, LongRowsAreEvenRows) {
    for (int row : {0, 2, -2, 100, -600}) EXPECT_TRUE(HexGridExtension::IsLongRow(row)) << row;
    for (int row : {1, -1, 3, -3, 1999}) EXPECT_FALSE(HexGridExtension::IsLongRow(row)) << row;
}

// The order is clockwise from east, with y growing upwards. Neighbour tables and rotations are
// checked by index against this array, so a reordering breaks them even if the same six directions
// remain.
TEST(HexGrid, DirectionsAndTheirOrder) {
    EXPECT_EQ(HexGrid::MainDirections, (std::array<Vector2Int, 6>{{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}}));
    EXPECT_EQ(HexGrid::East, (Vector2Int{1, 0}));
    EXPECT_EQ(HexGrid::NorthEast, (Vector2Int{0, 1}));
    EXPECT_EQ(HexGrid::NorthWest, (Vector2Int{-1, 1}));
    EXPECT_EQ(HexGrid::West, (Vector2Int{-1, 0}));
    EXPECT_EQ(HexGrid::SouthWest, (Vector2Int{0, -1}));
    EXPECT_EQ(HexGrid::SouthEast, (Vector2Int{1, -1}));
}

// Same order as MainDirections. Odd rows sit half a cell further right, so a step to the
// south-east keeps the column in an even row, {0, -1}, but raises it in an odd one, {1, -1}.
const Points kEvenNeighbours{{1, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
const Points kOddNeighbours{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}};

// For a single cell neither the column nor the rotation has a say: rotation 3 gives the same six
// as rotation 0, though Flat3 has no table for it.
TEST(HexGrid, OneCellNeighboursByRowParity) {
    const std::pair<int, const Points*> rows[] = {{0, &kEvenNeighbours}, {2, &kEvenNeighbours}, {-2, &kEvenNeighbours},
                                                  {1, &kOddNeighbours},  {-1, &kOddNeighbours}, {-3, &kOddNeighbours},
                                                  {1999, &kOddNeighbours}};
    for (const auto& [row, expected] : rows) {
        EXPECT_EQ(ToVector(HexGrid::GetNeighbourOffsetPoints({4, row}, Pattern::One, 0)), *expected) << row;
        EXPECT_EQ(ToVector(HexGrid::GetNeighbourOffsetPoints({-4, row}, Pattern::One, 3)), *expected) << row;
    }
}

// Ties the offset tables to the cube directions. From (2, 0) the second neighbour is {0, -1}, so
// (2, -1) with cube (3, -1); less the cell's cube (2, 0) that is {1, -1}, the second main
// direction. Rows on both sides of zero cover both parities.
TEST(HexGrid, NeighbourOffsetsStepAlongTheMainDirections) {
    for (int row = -5; row <= 5; ++row) {
        const Vector2Int cell{2, row};
        const auto neighbours = HexGrid::GetNeighbourOffsetPoints(cell, Pattern::One, 0);
        ASSERT_EQ(neighbours.size(), 6u);
        for (size_t i = 0; i < neighbours.size(); ++i) {
            const Vector2Int step =
                HexGrid::OffsetPointToCubePoint(cell + neighbours[i]) - HexGrid::OffsetPointToCubePoint(cell);
            EXPECT_EQ(step, HexGrid::MainDirections[i]) << "row " << row << " direction " << i;
        }
    }
}

// The ten cells around a straight piece of three, seen from its middle. Rotation 0 lies along the
// row, 1 runs from south-west to north-east and 2 from south-east to north-west. The piece's own
// two end cells are missing from each list: for row 0, rotation 1 those are {-1, -1} and {0, 1}.
// The four cells touching the middle come first. Rows -1 and -2 repeat the tables of 1 and 0.
TEST(HexGrid, Flat3NeighbourTables) {
    struct Case {
        int row;
        int rotation;
        Points neighbours;
    };
    const Case cases[] = {
        {0, 0, {{0, -1}, {-1, -1}, {-1, 1}, {0, 1}, {-2, -1}, {-2, 0}, {-2, 1}, {2, 0}, {1, -1}, {1, 1}}},
        {0, 1, {{1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}, {-2, -1}, {1, 1}, {0, 2}, {1, 2}}},
        {0, 2, {{1, 0}, {-1, -1}, {-1, 0}, {0, 1}, {1, -1}, {1, -2}, {0, -2}, {-2, 1}, {-1, 2}, {0, 2}}},
        {1, 0, {{1, -1}, {0, -1}, {0, 1}, {1, 1}, {-1, -1}, {-2, 0}, {-1, 1}, {2, 0}, {2, -1}, {2, 1}}},
        {1, 1, {{1, 0}, {1, -1}, {-1, 0}, {0, 1}, {0, -2}, {-1, -2}, {-1, -1}, {2, 1}, {0, 2}, {1, 2}}},
        {1, 2, {{1, 0}, {0, -1}, {-1, 0}, {1, 1}, {2, -1}, {1, -2}, {0, -2}, {-1, 1}, {-1, 2}, {0, 2}}},
        {-1, 1, {{1, 0}, {1, -1}, {-1, 0}, {0, 1}, {0, -2}, {-1, -2}, {-1, -1}, {2, 1}, {0, 2}, {1, 2}}},
        {-2, 2, {{1, 0}, {-1, -1}, {-1, 0}, {0, 1}, {1, -1}, {1, -2}, {0, -2}, {-2, 1}, {-1, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToVector(HexGrid::GetNeighbourOffsetPoints({3, c.row}, Pattern::Flat3, c.rotation)), c.neighbours)
            << "row " << c.row << " rotation " << c.rotation;
    }
}

// Lookups without a table answer with an empty span, so a caller that loops over the result does
// nothing. This covers rotations outside 0 to 2 and a value that is no pattern at all.
TEST(HexGrid, NoNeighbourTableForTriangleSevenOrABadRotation) {
    EXPECT_TRUE(HexGrid::GetNeighbourOffsetPoints({0, 0}, Pattern::Triangle, 0).empty());
    EXPECT_TRUE(HexGrid::GetNeighbourOffsetPoints({0, 1}, Pattern::Seven, 0).empty());
    EXPECT_TRUE(HexGrid::GetNeighbourOffsetPoints({0, 1}, Pattern::Flat3, 3).empty());
    EXPECT_TRUE(HexGrid::GetNeighbourOffsetPoints({0, 1}, Pattern::Flat3, -1).empty());
    EXPECT_TRUE(HexGrid::GetNeighbourOffsetPoints({0, 1}, static_cast<Pattern>(9), 0).empty());
}

// Comparing the data pointers shows that a lookup is a view of a static table and copies nothing.
// The first index is the row's parity, which must come out as 1 for -1 and -7 too; for Flat3 the
// second is the rotation.
TEST(HexGrid, LookupsHandOutTheSharedTables) {
    EXPECT_EQ(HexGrid::GetNeighbourOffsetPoints({0, -1}, Pattern::One, 0).data(),
              HexGrid::s_oneCell_offsetNeighbors[1].data());
    EXPECT_EQ(HexGrid::GetNeighbourOffsetPoints({0, 4}, Pattern::Flat3, 2).data(),
              HexGrid::s_horizontal3_offsetNeighbors[0][2].data());
    EXPECT_EQ(HexGrid::GetRange2_OffsetPoints(-7).data(), HexGrid::s_radius2_offsetPoints[1].data());
}

// Nineteen cells, the centre {0, 0} among them. The order is that of GetRange: by cube x, then by
// cube y, which looks irregular once written as offsets.
TEST(HexGrid, Range2OffsetsByRowParity) {
    const Points even{{-2, 0}, {-2, 1}, {-1, 2}, {-2, -1}, {-1, 0}, {-1, 1}, {0, 2}, {-1, -2}, {-1, -1}, {0, 0},
                      {0, 1},  {1, 2},  {0, -2}, {0, -1},  {1, 0},  {1, 1},  {1, -2}, {1, -1}, {2, 0}};
    const Points odd{{-2, 0}, {-1, 1}, {-1, 2}, {-1, -1}, {-1, 0}, {0, 1}, {0, 2}, {-1, -2}, {0, -1}, {0, 0},
                     {1, 1},  {1, 2},  {0, -2}, {1, -1},  {1, 0},  {2, 1}, {1, -2}, {2, -1}, {2, 0}};
    for (int row : {0, 2, -2, -600}) EXPECT_EQ(ToVector(HexGrid::GetRange2_OffsetPoints(row)), even) << row;
    for (int row : {1, -1, 3, 1999}) EXPECT_EQ(ToVector(HexGrid::GetRange2_OffsetPoints(row)), odd) << row;
}

TEST(HexGrid, RangeHoldsEveryPointWithinItInOrder) {
    // A point already in the list must survive, since GetRange appends and doesn't clear.
    Points points{{99, 99}};
    HexGrid::GetRange({2, -1}, 1, points);
    EXPECT_EQ(points, (Points{{99, 99}, {1, -1}, {1, 0}, {2, -2}, {2, -1}, {2, 0}, {3, -2}, {3, -1}}));

    // A range r holds 1 + 3r(r + 1) cells: 1, 7, 19, 37 and 61 for 0 to 4. The count is made a
    // second time by testing each point of a square reaching ten cells from the centre, well
    // beyond the largest range.
    for (int range = 0; range <= 4; ++range) {
        const Vector2Int centre{-3, 5};
        Points within;
        HexGrid::GetRange(centre, range, within);
        EXPECT_EQ(within.size(), static_cast<size_t>(1 + 3 * range * (range + 1))) << range;
        int counted = 0;
        for (int x = -10; x <= 10; ++x)
            for (int y = -10; y <= 10; ++y)
                if (HexGridExtension::CubePointDistance({centre.x + x, centre.y + y}, centre) <= range) ++counted;
        EXPECT_EQ(static_cast<int>(within.size()), counted);
        for (const Vector2Int p : within) EXPECT_LE(HexGridExtension::CubePointDistance(p, centre), range);
    }

    // A negative range adds nothing, while range 0 adds the centre itself. The list is still empty
    // before the second call, so the two can share it.
    Points none;
    HexGrid::GetRange({0, 0}, -1, none);
    EXPECT_TRUE(none.empty());
    HexGrid::GetRange({4, 4}, 0, none);
    EXPECT_EQ(none, (Points{{4, 4}}));
}

// The ring is closed and ordered, which code that shifts things round a ring depends on. It starts
// at centre + (-radius, +radius) and goes clockwise.
TEST(HexGrid, RingWalksClockwiseFromTheNorthWestCorner) {
    Points ring;
    HexGrid::GetRing({0, 0}, 1, ring);
    EXPECT_EQ(ring, (Points{{-1, 1}, {0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}}));

    for (int radius = 1; radius <= 4; ++radius) {
        const Vector2Int centre{3, -2};
        // An entry put in beforehand, to show that GetRing appends. The ring itself therefore
        // starts at index 1 and has six cells per unit of radius.
        Points points{{7, 7}};
        HexGrid::GetRing(centre, radius, points);
        ASSERT_EQ(points.size(), static_cast<size_t>(1 + 6 * radius));
        EXPECT_EQ(points[0], (Vector2Int{7, 7}));
        EXPECT_EQ(points[1], (Vector2Int{centre.x - radius, centre.y + radius}));
        for (size_t i = 1; i < points.size(); ++i) {
            EXPECT_EQ(HexGridExtension::CubePointDistance(points[i], centre), radius);
            // The last cell is compared with points[1], the ring's first, and not with the entry
            // at index 0; so the walk must close without a gap.
            const Vector2Int next = i + 1 < points.size() ? points[i + 1] : points[1];
            EXPECT_EQ(HexGridExtension::CubePointDistance(points[i], next), 1);
        }
        // The top edge comes first: the walk starts eastwards.
        EXPECT_EQ(points[2] - points[1], HexGrid::East);
    }

    // Unlike a range of 0, a ring of radius 0 doesn't contain its centre.
    Points none;
    HexGrid::GetRing({0, 0}, 0, none);
    HexGrid::GetRing({0, 0}, -2, none);
    EXPECT_TRUE(none.empty());
}

// The distance is the largest of |dx|, |dy| and |dx + dy|, the last being the hidden third
// coordinate. So {1, 1} is two steps away although neither part exceeds 1, and {1, -1} only one.
// From {-2, 4} to {2, -4} the parts are 4, 8 and 4, which gives 8.
TEST(HexGrid, Distances) {
    struct Case {
        Vector2Int a;
        Vector2Int b;
        int distance;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0},  {{5, -3}, {5, -3}, 0}, {{0, 0}, {1, 0}, 1},   {{0, 0}, {1, -1}, 1},
        {{0, 0}, {-1, 1}, 1}, {{0, 0}, {1, 1}, 2},   {{0, 0}, {3, -1}, 3},  {{-2, 4}, {2, -4}, 8},
        {{0, 0}, {-2, -2}, 4}, {{3, 0}, {0, 3}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexGridExtension::CubePointDistance(c.a, c.b), c.distance) << Describe(c.a) << Describe(c.b);
        EXPECT_EQ(HexGridExtension::CubePointDistance(c.b, c.a), c.distance);
    }
    for (const Vector2Int direction : HexGrid::MainDirections)
        EXPECT_EQ(HexGridExtension::CubePointDistance({4, -7}, Vector2Int{4, -7} + direction), 1);
}

// A turn by 60 degrees takes (x, y) to (-y, x + y): (2, -1) becomes (1, 1), then (-1, 2), and
// after the third turn (-2, 1), the opposite point.
TEST(HexGrid, RotationsTurnCounterclockwise) {
    EXPECT_EQ(HexGridExtension::HexPointRotate60(HexGrid::East), HexGrid::NorthEast);
    EXPECT_EQ(HexGridExtension::HexPointRotate120(HexGrid::East), HexGrid::NorthWest);
    EXPECT_EQ(HexGridExtension::HexPointRotate180(HexGrid::East), HexGrid::West);
    EXPECT_EQ(HexGridExtension::HexPointRotate240(HexGrid::East), HexGrid::SouthWest);
    EXPECT_EQ(HexGridExtension::HexPointRotate300(HexGrid::East), HexGrid::SouthEast);
    // Each direction turned by 60 degrees counterclockwise is the one before it in the clockwise order.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(HexGridExtension::HexPointRotate60(HexGrid::MainDirections[i]), HexGrid::MainDirections[(i + 5) % 6]);

    const Vector2Int points[] = {{0, 0}, {2, -1}, {-3, 5}, {4, 4}, {-1, -6}};
    for (const Vector2Int p : points) {
        SCOPED_TRACE(Describe(p));
        // The larger turns are built from single ones and compared with their own functions. A
        // sixth turn must come back to the start, and turning must not change the distance from
        // the origin.
        const Vector2Int r60 = HexGridExtension::HexPointRotate60(p);
        const Vector2Int r120 = HexGridExtension::HexPointRotate60(r60);
        const Vector2Int r180 = HexGridExtension::HexPointRotate60(r120);
        const Vector2Int r240 = HexGridExtension::HexPointRotate60(r180);
        const Vector2Int r300 = HexGridExtension::HexPointRotate60(r240);
        EXPECT_EQ(HexGridExtension::HexPointRotate120(p), r120);
        EXPECT_EQ(HexGridExtension::HexPointRotate180(p), r180);
        EXPECT_EQ(HexGridExtension::HexPointRotate240(p), r240);
        EXPECT_EQ(HexGridExtension::HexPointRotate300(p), r300);
        EXPECT_EQ(HexGridExtension::HexPointRotate60(r300), p);
        EXPECT_EQ(HexGridExtension::CubePointDistance(r240, {0, 0}), HexGridExtension::CubePointDistance(p, {0, 0}));
    }
}

// The grid's size is the distance from a cell's centre to its corner, half the cell's height. A
// cell one unit wide is 2 / sqrt(3) = 1.1547 high, so its size is 0.57735. Rows overlap by a
// quarter, which makes a row height three quarters of the cell height.
TEST(HexGrid, CellSizes) {
    const HexGrid grid(0.57735026f);
    EXPECT_FLOAT_EQ(grid.cellSize(), 0.57735026f);
    EXPECT_FLOAT_EQ(HexGrid::CellWidthToCellHeight(1.0f), 1.1547005f);
    EXPECT_FLOAT_EQ(HexGrid::GetRowHeight(1.1547005f), 0.8660254f);
    EXPECT_FLOAT_EQ(HexGrid::GetRowHeight(2.0f), 1.5f);
}

// The centre lies at x = size * sqrt(3) * (x + y / 2) and y = size * 1.5 * y. For {2, -3} at size
// 2 that is 3.4641 * 0.5 = 1.732 and 3 * -3 = -9.
TEST(HexGrid, CubeToPixel) {
    const HexGrid grid(2.0f);
    struct Case {
        Vector2Int cube;
        float x;
        float y;
    };
    const Case cases[] = {
        {{0, 0}, 0.0f, 0.0f},
        {{1, 0}, 3.4641016f, 0.0f},
        {{0, 1}, 1.7320508f, 3.0f},
        {{-1, 2}, 0.0f, 6.0f},
        {{2, -3}, 1.7320508f, -9.0f},
    };
    for (const Case& c : cases) {
        const Engine::Vector3 pixel = grid.CubeToPixel(c.cube);
        EXPECT_NEAR(pixel.x, c.x, 1e-5f) << Describe(c.cube);
        EXPECT_NEAR(pixel.y, c.y, 1e-5f) << Describe(c.cube);
        EXPECT_EQ(pixel.z, 0.0f);
    }
    // With cells one unit wide, neighbours in a row are one unit apart and rows 0.8660254 apart.
    const HexGrid unit(HexGrid::CellWidthToCellHeight(1.0f) * 0.5f);
    EXPECT_NEAR(unit.CubeToPixel({1, 0}).x, 1.0f, 1e-6f);
    EXPECT_NEAR(unit.CubeToPixel(HexGrid::OffsetPointToCubePoint({0, 1})).y, 0.8660254f, 1e-6f);
    EXPECT_NEAR(unit.CubeToPixel(HexGrid::OffsetPointToCubePoint({0, 1})).x, 0.5f, 1e-6f);
}

TEST(HexGrid, PixelToCubeInvertsCubeToPixel) {
    for (float size : {0.5f, 0.57735026f, 1.0f, 37.0f}) {
        const HexGrid grid(size);
        for (int x = -30; x <= 30; ++x)
            for (int y = -30; y <= 30; ++y) {
                const Vector2Int cube{x, y};
                // ASSERT stops at the first mismatch; a wrong formula would otherwise report
                // thousands of points.
                ASSERT_EQ(grid.PixelToCube(grid.CubeToPixel(cube)), cube) << size << " " << Describe(cube);
            }
    }
}

// Samples points all over the cells, not just their centres. Comparing with the six neighbours is
// enough, as a hexagon's edges are where a neighbour becomes nearer. The small tolerance is for
// points on or near an edge, where both distances are equal but for rounding.
TEST(HexGrid, PixelToCubeGivesTheNearestCell) {
    const HexGrid grid(0.57735026f);
    for (float x = -5.0f; x <= 5.0f; x += 0.037f)
        for (float y = -5.0f; y <= 5.0f; y += 0.041f) {
            const Vector2Int cell = grid.PixelToCube(x, y);
            const float own = Vector2::Distance(grid.CubeToPixel(cell), {x, y});
            for (const Vector2Int direction : HexGrid::MainDirections) {
                const float other = Vector2::Distance(grid.CubeToPixel(cell + direction), {x, y});
                ASSERT_LE(own, other + 1e-4f) << x << ", " << y;
            }
        }
}

// All three parts are rounded, halves going to the even number: 0.5 to 0, 1.5 to 2. If they no
// longer sum to zero, the part with the largest error is worked out from the other two. {0.75,
// -0.25} has a third part of -0.5 and rounds to 1, 0, 0; the third is furthest off, so {1, 0}
// stands. {0.4, 0.4} rounds to 0, 0, -1 with equal errors in x and y; y is replaced and gives {0,
// 1}. In a tie x yields to y, and y to the third.
TEST(HexGrid, CubeRoundOnBorders) {
    struct Case {
        Vector2 fractional;
        Vector2Int cube;
    };
    const Case cases[] = {
        {{0.5f, 0.0f}, {0, 0}},    {{1.5f, 0.0f}, {2, 0}},   {{-0.5f, 0.0f}, {0, 0}},
        {{-2.5f, 0.0f}, {-2, 0}},  {{0.5f, 0.5f}, {0, 1}},   {{1.5f, 0.5f}, {2, 0}},
        {{2.5f, -0.5f}, {2, 0}},   {{0.25f, 0.25f}, {0, 0}}, {{0.75f, -0.25f}, {1, 0}},
        {{-0.75f, 0.5f}, {-1, 1}}, {{0.4f, 0.4f}, {0, 1}},   {{0.6f, 0.1f}, {1, 0}},
        {{-1.2f, -0.1f}, {-1, 0}}, {{3.0f, -7.0f}, {3, -7}},
        // Equal errors with rounded parts that do not sum to zero: the later branch wins.
        {{1.0f, 0.5f}, {1, 0}},    {{0.5f, 1.0f}, {0, 1}},   {{0.5f, -1.5f}, {0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexGrid::CubeRound(c.fractional), c.cube) << c.fractional.x << ", " << c.fractional.y;
    }
}

}  // namespace
}  // namespace Morvu::BubbleGameNS
