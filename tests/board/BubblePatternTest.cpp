/*
 * Checks the cell offsets that a pattern covers around an anchor cell. The lookup picks a table by
 * pattern, by the parity of the anchor's row and, for Flat3, by rotation, and returns a span over
 * static data. The tests pin the tables, the inputs that give an empty span, and the sharing of
 * the data.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BubblePattern.h"

namespace Morvu::BubbleGameNS {
namespace {

using Engine::Vector2Int;
using Pattern = BubblePattern::Type;
using Points = std::vector<Vector2Int>;

// std::span has no equality operator, so the cells are copied into a vector to be compared and
// printed.
Points ToVector(std::span<const Vector2Int> span) { return Points(span.begin(), span.end()); }

TEST(BubblePattern, CellTablesByAnchorParity) {
    struct Case {
        int anchorRow;
        Pattern pattern;
        int rotation;
        Points cells;
    };
    // From an even row the diagonal neighbours are at x - 1 and x, from an odd row at x and x + 1.
    // So Triangle takes -1 and 0 below row 0, but 0 and 1 below row 1. The order of the cells is
    // compared too.
    const Case cases[] = {
        {0, Pattern::One, 0, {{0, 0}}},
        {1, Pattern::One, 0, {{0, 0}}},
        {0, Pattern::Triangle, 0, {{0, 0}, {-1, -1}, {0, -1}}},
        {1, Pattern::Triangle, 0, {{0, 0}, {0, -1}, {1, -1}}},
        {0, Pattern::Seven, 0, {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}}},
        {1, Pattern::Seven, 0, {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}}},
        {0, Pattern::Flat3, 0, {{0, 0}, {-1, 0}, {1, 0}}},
        {1, Pattern::Flat3, 0, {{0, 0}, {-1, 0}, {1, 0}}},
        {0, Pattern::Flat3, 1, {{0, 0}, {-1, -1}, {0, 1}}},
        {1, Pattern::Flat3, 1, {{0, 0}, {0, -1}, {1, 1}}},
        {0, Pattern::Flat3, 2, {{0, 0}, {0, -1}, {-1, 1}}},
        {1, Pattern::Flat3, 2, {{0, 0}, {1, -1}, {0, 1}}},
        // Negative rows take the table of their parity: -1 and -3 are odd, -2 is even.
        {-1, Pattern::Flat3, 1, {{0, 0}, {0, -1}, {1, 1}}},
        {-3, Pattern::Triangle, 0, {{0, 0}, {0, -1}, {1, -1}}},
        {-2, Pattern::Flat3, 2, {{0, 0}, {0, -1}, {-1, 1}}},
    };
    for (const Case& c : cases) {
        // Column 5 is used so that a result with the anchor added in would not match.
        EXPECT_EQ(ToVector(BubblePattern::GetOffsetPoints({5, c.anchorRow}, c.pattern, c.rotation)), c.cells)
            << "row " << c.anchorRow << " pattern " << static_cast<int>(c.pattern) << " rotation " << c.rotation;
    }
}

TEST(BubblePattern, RotationOnlyMattersForFlat3) {
    EXPECT_EQ(ToVector(BubblePattern::GetOffsetPoints({0, 0}, Pattern::Seven, 2)).size(), 7u);
    // Rotation 5 is ignored here, while Flat3 returns nothing for a rotation outside 0 to 2.
    EXPECT_EQ(ToVector(BubblePattern::GetOffsetPoints({0, 0}, Pattern::One, 5)), (Points{{0, 0}}));
}

TEST(BubblePattern, NoTableOutsideThePatterns) {
    EXPECT_TRUE(BubblePattern::GetOffsetPoints({0, 0}, static_cast<Pattern>(4), 0).empty());
    EXPECT_TRUE(BubblePattern::GetOffsetPoints({0, 0}, Pattern::Flat3, 3).empty());
    EXPECT_TRUE(BubblePattern::GetOffsetPoints({0, 1}, Pattern::Flat3, -1).empty());
}

TEST(BubblePattern, LookupsShareTheStaticTables) {
    // Equal addresses show that the lookup copies nothing. Row 3 is odd and so uses index 1.
    EXPECT_EQ(BubblePattern::GetOffsetPoints({0, 3}, Pattern::Seven, 0).data(),
              BubblePattern::s_block7_offsetPoints[1].data());
}

}  // namespace
}  // namespace Morvu::BubbleGameNS
