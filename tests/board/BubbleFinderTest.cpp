// The board searches: neighbours, colour flood fills, roof connectivity, wing points and lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/BubbleFinder.h"
#include "board/OnBoardBubble.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;

// The tests load a round from JSON, look bubbles up by cell with At and compare what the finder
// returns as text. Because the text keeps list order, most expectations fix the order of the
// search as well as its result.
class BubbleFinderTest : public TestSupport::ShotFixture {
protected:
    /// "x,y@distance" of each listed bubble, in list order.
    static std::string Listed(const std::vector<OnBoardBubble*>& list, bool withDistance = true) {
        // An empty list gives an empty string, which the tests use to say that nothing was found.
        // The distance is a field of the bubble itself, so it means something just after a colour
        // fill; neighbour, roof and line searches are listed without it.
        std::string text;
        for (const OnBoardBubble* bubble : list) {
            if (!text.empty()) text += ' ';
            text += std::to_string(bubble->pos().x) + "," + std::to_string(bubble->pos().y);
            if (withDistance) text += "@" + std::to_string(bubble->distanceFromSource);
        }
        return text;
    }
};

// Row 0 is the roof. Odd rows sit half a cell to the right: (0, 0) touches (-1, -1) and (0, -1) below it,
// (0, -2) touches them above it, and (2, -2) touches the group only through the blocker at (1, -2).
constexpr const char* kColourTree = R"({"bubbles":[
    {"pos":{"x":0,"y":0},"kindType":1,"color":3},
    {"pos":{"x":1,"y":0},"kindType":1,"color":3},
    {"pos":{"x":-1,"y":-1},"kindType":1,"color":2,"extraPigment":3},
    {"pos":{"x":0,"y":-1},"kindType":1,"color":3},
    {"pos":{"x":0,"y":-2},"kindType":1,"color":3},
    {"pos":{"x":1,"y":-2},"kindType":1,"color":3,"tags":131072,"blockerCloseState":true},
    {"pos":{"x":2,"y":-2},"kindType":1,"color":3}]})";

// From (0, -2) the first ring is (-1, -1), which joins through its extra pigment 3, and (0, -1),
// both at distance 1. The second ring is (0, 0) and (1, 0) at distance 2. The blocker at (1, -2)
// also has colour 3 and touches the start, yet being closed it neither joins the group nor leads
// on to (2, -2).
TEST_F(BubbleFinderTest, TheFloodFillGoesBreadthFirstThroughColourAndPigmentButNotThroughAClosedBlocker) {
    LoadRound(kColourTree);
    std::vector<OnBoardBubble*> found;
    OnBoardBubble& start = *At(0, -2);
    // This overload takes the start as a bubble and puts it at the head of the list, so its
    // distance is set beforehand; the neighbours then read one more.
    start.distanceFromSource = 0;
    // A fresh version keeps stamps from earlier searches from counting as visits in this one.
    finder->FindMatchColor(start, found, OnBoardBubble::NextVersion());
    // (2, -2) is only reached through the closed blocker at (1, -2), so it is not in the group.
    EXPECT_EQ(Listed(found), "0,-2@0 -1,-1@1 0,-1@1 0,0@2 1,0@2");
}

// The start has colour 2 and extra pigment 3, and its neighbours (0, 0), (0, -1) and (0, -2) have
// colour 3. The pigment lets a bubble be joined by a fill of that colour, but does not widen a
// fill that begins at it, so the start stays alone.
TEST_F(BubbleFinderTest, AFillFromATwoColourBubbleLooksForItsOwnColourOnly) {
    LoadRound(kColourTree);
    std::vector<OnBoardBubble*> found;
    OnBoardBubble& start = *At(-1, -1);
    start.distanceFromSource = 0;
    finder->FindMatchColor(start, found, OnBoardBubble::NextVersion());
    EXPECT_EQ(Listed(found), "-1,-1@0");
}

// The cell (-1, 0) is empty, so there is no start bubble to list and its neighbours open the list
// at 1. The bubble at (0, -2) shows that a pigmented bubble passes the fill on: through (-1, -1)
// it is two steps away, while through (0, 0) and (0, -1) it would be three.
TEST_F(BubbleFinderTest, AFillFromACellStartsWithItsNeighboursAtDistanceOne) {
    LoadRound(kColourTree);
    std::vector<OnBoardBubble*> found;
    finder->FindMatchColor(Vector2Int{-1, 0}, 3, found);
    EXPECT_EQ(Listed(found), "0,0@1 -1,-1@1 1,0@2 0,-1@2 0,-2@2");
    found.clear();
    // The search for colour 2 finds (-1, -1) again although the fill for colour 3 has just visited
    // it, so this overload, which takes no version, does not carry visits over from one call to
    // the next.
    finder->FindMatchColor(Vector2Int{-1, 0}, 2, found);
    EXPECT_EQ(Listed(found), "-1,-1@1");
}

TEST_F(BubbleFinderTest, NeighboursLeaveOutCellsAboveTheBoardAndStampedBubbles) {
    LoadRound(kColourTree);
    std::vector<OnBoardBubble*> found;
    // Both calls share this one version on purpose, so that the second passes over what the first
    // has taken.
    const int32_t version = OnBoardBubble::NextVersion();
    finder->GetNeighbourBubbles(Vector2Int{0, 0}, BubblePattern::Type::One, 0, found, version);
    EXPECT_EQ(Listed(found, false), "1,0 0,-1 -1,-1");
    found.clear();
    // The cell (0, -1) touches (1, 0) and (-1, -1) too, but both carry the stamp. The cell (0, 0)
    // was the centre of the first call and not one of its results, so it is still free to be
    // found. The closed blocker at (1, -2) is listed, since this search asks for no colour.
    finder->GetNeighbourBubbles(Vector2Int{0, -1}, BubblePattern::Type::One, 0, found, version);
    EXPECT_EQ(Listed(found, false), "1,-2 0,-2 0,0") << "the bubbles taken by the first call keep their stamp";
}

// A slate touches the bubble below it with two of its cells: it is found once. A record marked for removal is left
// out, and so is one the choice turns down.
TEST_F(BubbleFinderTest, ASlateTouchingABubbleWithTwoCellsIsFoundOnce) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":26},
        {"pos":{"x":0,"y":-1},"kindType":1,"color":1},
        {"pos":{"x":-1,"y":-1},"kindType":1,"color":2},
        {"pos":{"x":1,"y":-1},"kindType":1,"color":3}]})");
    OnBoardBubble* slate = At(0, 0);
    // The slate is one record standing in three cells, so looking up a side cell gives the same
    // pointer as the middle one. The counts below depend on that identity.
    ASSERT_EQ(At(-1, 0), slate);
    ASSERT_EQ(At(1, 0), slate);
    At(1, -1)->isMarkedTobeRemoved = true;
    std::vector<OnBoardBubble*> found;
    finder->GetNeighbourBubbles(*At(0, -1), found, OnBoardBubble::NextVersion());
    EXPECT_EQ(std::count(found.begin(), found.end(), slate), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), At(-1, -1)), 1);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    // The slate was stamped by the call before, so this one needs a new version to find it again.
    // The choice turns down (-1, -1) for its colour 2, and (1, -1) is still marked for removal,
    // which leaves the slate alone.
    finder->GetNeighbourBubbles(Vector2Int{0, -1}, BubblePattern::Type::One, 0, found, OnBoardBubble::NextVersion(),
                                [](const OnBoardBubble& bubble) { return bubble.def.color != 2; });
    EXPECT_EQ(found, std::vector<OnBoardBubble*>{slate});
}

// There are two separate chains: (-3, 0), (-4, -1), (-4, -2) on the left and (3, 0), (3, -1) on
// the right. Before the hit both hang from row 0 and nothing is cut.
TEST_F(BubbleFinderTest, BubblesHangingOnlyFromAHitRoofBubbleAreNotHeld) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-3,"y":0},"kindType":8},
        {"pos":{"x":3,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-4,"y":-1},"kindType":1,"color":2},
        {"pos":{"x":-4,"y":-2},"kindType":1,"color":2},
        {"pos":{"x":3,"y":-1},"kindType":1,"color":2}]})");
    std::vector<OnBoardBubble*> cut;
    finder->FlushBubbles();
    finder->GetNotFlushBubbles(cut);
    EXPECT_EQ(Listed(cut, false), "");
    // A hit bubble no longer holds, even in the roof row, so it is reported itself together with
    // the two below it. The right chain has its own roof bubble and stays.
    At(-3, 0)->wasHit = true;
    // The flush works out what is held and the next call collects the rest, so it has to run again
    // after the hit.
    finder->FlushBubbles();
    finder->GetNotFlushBubbles(cut);
    EXPECT_EQ(Listed(cut, false), "-3,0 -4,-1 -4,-2");
}

// The slate covers (-1, 0), (0, 0) and (1, 0). The bubble at (1, -1) touches its right cell and
// (-2, -1) its left one, neither touching the middle, so a walk from the middle cell alone would
// lose both. The bubble at (4, -1) would need (4, 0) or (5, 0), which are empty.
TEST_F(BubbleFinderTest, ASlateOnTheRoofHoldsTheBubblesAroundAllThreeOfItsCells) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":26},
        {"pos":{"x":1,"y":-1},"kindType":1,"color":1},
        {"pos":{"x":-2,"y":-1},"kindType":1,"color":1},
        {"pos":{"x":4,"y":-1},"kindType":1,"color":1}]})");
    ASSERT_EQ(At(-1, 0), At(1, 0));
    ASSERT_TRUE(At(0, 0)->IsNailed());
    std::vector<OnBoardBubble*> cut;
    finder->FlushBubbles();
    finder->GetNotFlushBubbles(cut);
    EXPECT_EQ(Listed(cut, false), "4,-1");
}

TEST_F(BubbleFinderTest, OnAnEmptyBoardTheWingPointsAreTheRoofRowsMiddleCells) {
    struct Case {
        int width;
        int roofRow;
        std::string points;
    };
    // An odd row has one cell fewer, so it ends at 4 instead of 5. With 13 cells in the row the
    // points are still -5 to 5, the same eleven as with 11 cells.
    const std::vector<Case> cases = {
        {11, 0, "-5,0 -4,0 -3,0 -2,0 -1,0 0,0 1,0 2,0 3,0 4,0 5,0"},
        {11, 1, "-5,1 -4,1 -3,1 -2,1 -1,1 0,1 1,1 2,1 3,1 4,1"},
        {13, 0, "-5,0 -4,0 -3,0 -2,0 -1,0 0,0 1,0 2,0 3,0 4,0 5,0"},
    };
    for (const Case& c : cases) {
        // The width is not set through the board object, so it comes first and InitBoard then lays
        // the board out with it.
        Board::SetCellNumberInRow(c.width);
        board->InitBoard(1.0f);
        LoadRound(R"({"bubbles":[{"pos":{"x":0,"y":)" + std::to_string(c.roofRow) +
                  R"(},"kindType":1,"color":1}]})");
        OnBoardBubble* only = At(0, c.roofRow);
        ASSERT_NE(only, nullptr);
        // The round is loaded with a single bubble, which is taken off again to leave a loaded but
        // empty board. The record outlives its removal, as the next line still needs it to destroy
        // the view.
        manager->RemoveBubbleFromBoard(*only, false);
        manager->DestroyBubbleView(*only);
        std::vector<Vector2Int> points;
        finder->FindWingPoint(points, c.roofRow);
        std::string text;
        for (const Vector2Int p : points) text += (text.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
        EXPECT_EQ(text, c.points) << "width " << c.width << ", roof row " << c.roofRow;
    }
}

TEST_F(BubbleFinderTest, WingPointsAreTheFreeCellsNextToBubblesUpToTheGivenRow) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":-1},"kindType":1,"color":1}]})");
    std::vector<Vector2Int> points;
    // The free cells (-1, 0) and (1, 0) lie above row -1 and are left out. Of the rest, (-1, -1)
    // touches both bubbles but is listed once.
    finder->FindWingPoint(points, -1);
    std::string text;
    for (const Vector2Int p : points) text += (text.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    EXPECT_EQ(text, "1,-1 1,-2 0,-2 -1,-1");
}

TEST_F(BubbleFinderTest, ALineWalkTakesTheColouredBubblesToTheBoardsEdge) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-3,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-1,"y":0},"kindType":8},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2},
        {"pos":{"x":5,"y":0},"kindType":1,"color":3}]})");
    std::vector<OnBoardBubble*> met;
    // The walk leaves out the bubble it starts from, passes the empty cells and the colourless
    // bubble at (-1, 0) without stopping, and ends with x = 5, the last cell of the row.
    finder->FindLineCollidedBubble({-3, 0}, 0, 0, 0, met);
    EXPECT_EQ(Listed(met, false), "1,0 5,0");
    met.clear();
    finder->FindLineCollidedBubble({-3, 0}, 0, -1, -2, met);
    EXPECT_EQ(Listed(met, false), "") << "the row lies outside the walk's rows";
}

}  // namespace
