/*
 * Exercises the board's cell bookkeeping through its own fields as well as its calls. A bubble
 * definition goes into the board, which hands back a record or null; the tests then compare the
 * cell lookup, the bubble lists, the row range and the log for agreement. Each fixture test starts
 * from a freshly initialised board 11 cells wide. Row width and platform live outside the board
 * object, so tests that change them rely on the teardown to put them back. Refusals are checked
 * twice over, by the return value and by the logged message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BubbleDefBuilder.h"
#include "board/BubbleDefExtension.h"
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardColorBubble.h"
#include "board/OnBoardGemBubble.h"
#include "board/OnBoardWoodBubble.h"
#include "core/GameUtility.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;

BubbleDef Def(int x, int y, BubbleKind::Type type = BubbleKind::Type::Color, uint8_t color = 1) {
    BubbleDef def;
    def.pos = {x, y};
    def.kindType = type;
    def.color = color;
    BubbleDefBuilder::Build(def);
    return def;
}

// The definition is built a second time because Def has already built it before the rotation is
// known; without that, whatever the builder derives would still follow the default rotation.
BubbleDef Slate(int x, int y, uint8_t rotation) {
    BubbleDef def = Def(x, y, BubbleKind::Type::Slate, 0);
    def.rotation = rotation;
    BubbleDefBuilder::Build(def);
    return def;
}

class BoardTest : public ::testing::Test {
protected:
    // The order matters: the runtime must be up before a game object is created, and the board
    // gets its transform before InitBoard runs.
    void SetUp() override {
        Engine::Runtime::Init();
        Engine::GameObject* object = Engine::GameObject::Create("Board");
        board = object->AddComponent<Board>();
        board->m_boardTransform = &object->transform();
        board->InitBoard(1.0f);
    }
    // Row width and platform are static settings that outlive the board. Left unchanged, a test
    // that picks 15 cells or Android would alter the store size seen by whichever test runs next.
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Board::SetCellNumberInRow(Board::kMinCellInRow);
        Engine::Application::setPlatform(Engine::PlatformProfile::Desktop);
    }

    // Gives null when the board refuses the bubble, which several tests use as the expected
    // result.
    OnBoardBubble* Add(int x, int y) { return board->CreateBubble(Def(x, y)); }
    // Scans row by row from y = -2 and left to right within a row, so expected lists must be
    // written in that order. A bubble covering three cells contributes three entries, and anything
    // outside x -6..6 or y -2..12 goes unnoticed.
    std::vector<Vector2Int> Occupied() const {
        std::vector<Vector2Int> cells;
        for (int y = -2; y <= 12; ++y)
            for (int x = -6; x <= 6; ++x)
                if (!board->IsCellEmpty({x, y})) cells.push_back({x, y});
        return cells;
    }

    Board* board = nullptr;
    // gtest constructs a new fixture for each test, so message counts and the check for an empty
    // log cover one test alone.
    Engine::LogCapture log;
};

struct WidthCase {
    int requested;
    int cells;
};

// Needs no runtime or board object, since the width setter and the values it changes are all
// static.
class BoardWidthTest : public ::testing::TestWithParam<WidthCase> {
protected:
    void TearDown() override { Board::SetCellNumberInRow(Board::kMinCellInRow); }
};

// The half width is an integer shift, so 13 cells give 6 columns on either side of the centre one.
// The scale is relative to the 11-cell board: 13 cells give 13 / 11, about 1.18.
TEST_P(BoardWidthTest, RowWidthIsOddAndWithinElevenToOneHundredAndOne) {
    Board::SetCellNumberInRow(GetParam().requested);
    EXPECT_EQ(Board::sNumberCellInRow, GetParam().cells);
    EXPECT_EQ(Board::sMaxBubbleInRowHalf, GetParam().cells >> 1);
    EXPECT_FLOAT_EQ(Board::sBoardScale, GetParam().cells / 11.0f);
    EXPECT_EQ(BubbleGameStaticInfo::numberCellInRow, GetParam().cells);
}

// Even requests go up to the next odd number (12 to 13, 100 to 101), requests below 11, including
// negative ones, become 11, and 200 is cut to 101. Odd values in range stay as they are.
INSTANTIATE_TEST_SUITE_P(Widths, BoardWidthTest,
                         ::testing::Values(WidthCase{12, 13}, WidthCase{0, 11}, WidthCase{11, 11}, WidthCase{200, 101},
                                           WidthCase{13, 13}, WidthCase{-4, 11}, WidthCase{100, 101}, WidthCase{101, 101}));

TEST_F(BoardTest, InitBoardSetsTheGeometryForTheCellWidth) {
    EXPECT_FLOAT_EQ(board->m_cellRadius, 0.5f);
    EXPECT_FLOAT_EQ(board->m_cellSize, HexGrid::CellWidthToCellHeight(1.0f) / 2.0f);
    EXPECT_FLOAT_EQ(board->m_rowHeight, HexGrid::GetRowHeight(HexGrid::CellWidthToCellHeight(1.0f)));
    EXPECT_EQ(board->m_topRowY, Board::kInvalidRowY);
    EXPECT_EQ(board->m_bottomRowY, Board::kInvalidRowY);
    // An 11-cell row uses only columns -5 to 5, yet the store reaches 10 on either side, so
    // bubbles may lie well outside the row span and still have a slot.
    EXPECT_EQ(board->m_ringBuffer.minX(), -10);
    EXPECT_EQ(board->m_ringBuffer.maxX(), 10);
    EXPECT_EQ(board->m_ringBuffer.height(), 2000);
}

// With 15 cells the half width is 7, and one spare column makes 8 on each side. That is narrower
// than the 10 an 11-cell board gets.
TEST_F(BoardTest, WideBoardsKeepOneSpareColumnAndPhonesSixHundredRows) {
    Board::SetCellNumberInRow(15);
    Engine::Application::setPlatform(Engine::PlatformProfile::Android);
    // The store was already sized in SetUp for 11 cells on desktop; width and platform take effect
    // on it only through another InitBoard.
    board->InitBoard(1.0f);
    EXPECT_EQ(board->m_ringBuffer.minX(), -8);
    EXPECT_EQ(board->m_ringBuffer.maxX(), 8);
    EXPECT_EQ(board->m_ringBuffer.height(), 600);
}

// Even rows are long, -5 to 5, and odd rows short, -5 to 4: both start at the same column and the
// short one loses its right end. Row -1 shows that column 4 is also open on an odd row below zero.
TEST_F(BoardTest, RowSpansOfLongAndShortRows) {
    EXPECT_TRUE(board->IsValidOffsetPoint({5, 0}, false));
    EXPECT_TRUE(board->IsValidOffsetPoint({-5, 0}, false));
    EXPECT_FALSE(board->IsValidOffsetPoint({5, 1}, false));
    EXPECT_TRUE(board->IsValidOffsetPoint({-5, 1}, false));
    EXPECT_FALSE(board->IsValidOffsetPoint({6, 0}, false));
    EXPECT_FALSE(board->IsValidOffsetPoint({-6, 1}, false));
    EXPECT_TRUE(board->IsValidOffsetPoint({4, -1}, false));
}

// Rows count upwards, so row 4 lies above the single bubble on row 3. The second argument alone
// decides whether that row is closed; the column is valid either way.
TEST_F(BoardTest, RowsAboveTheTopRowAreClosedWhenAsked) {
    Add(0, 3);
    EXPECT_TRUE(board->IsValidOffsetPoint({0, 3}, true));
    EXPECT_FALSE(board->IsValidOffsetPoint({0, 4}, true));
    EXPECT_TRUE(board->IsValidOffsetPoint({0, 4}, false));
}

TEST_F(BoardTest, CreatedBubblesAreFoundOnTheirCellsInTheirListsAndRows) {
    OnBoardBubble* a = Add(0, 0);
    OnBoardBubble* b = board->CreateBubble(Def(1, 2, BubbleKind::Type::Wood, 0));
    OnBoardBubble* c = Add(-3, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(board->GetBubble({0, 0}), a);
    EXPECT_EQ(board->GetBubble({1, 2}), b);
    EXPECT_TRUE(board->IsCellEmpty({1, 0}));
    EXPECT_TRUE(board->IsCellEmptyWithCubePosition(HexGrid::OffsetPointToCubePoint({1, 0})));
    EXPECT_FALSE(board->IsCellEmptyWithCubePosition(HexGrid::OffsetPointToCubePoint({-3, 1})));
    EXPECT_EQ(board->m_topRowY, 2);
    EXPECT_EQ(board->m_bottomRowY, 0);
    EXPECT_EQ(board->m_bubbles.Count(), 3);
    EXPECT_EQ(board->GetKind(BubbleKind::Type::Color).Count(), 2);
    EXPECT_EQ(board->GetKind(BubbleKind::Type::Wood).Count(), 1);
    EXPECT_TRUE(a->isOnBoard());
    EXPECT_NE(a->cell, nullptr);
    // A one-cell bubble holds its cell in the single pointer and leaves the vector empty. A
    // multi-cell bubble does the reverse, so code that walks a bubble's cells has to look at both.
    EXPECT_TRUE(a->cells.empty());
    EXPECT_EQ(board->m_ringBuffer.GetRow(2).Count(), 1);
    EXPECT_EQ(board->GetDebugLabel(), "Top:2, Bottom:0");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BoardTest, RecordClassFollowsTheBubbleType) {
    EXPECT_NE(dynamic_cast<OnBoardColorBubble*>(Add(0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<OnBoardWoodBubble*>(board->CreateBubble(Def(1, 0, BubbleKind::Type::Wood, 0))), nullptr);
    EXPECT_NE(dynamic_cast<OnBoardGemBubble*>(board->CreateBubble(Def(2, 0, BubbleKind::Type::GemCollect, 2))), nullptr);
    OnBoardBubble* iron = board->CreateBubble(Def(3, 0, BubbleKind::Type::Iron, 0));
    // Compares the exact type, because a dynamic_cast to the base class would also succeed for
    // every derived record and prove nothing.
    EXPECT_EQ(typeid(*iron), typeid(OnBoardBubble));
}

// The pop asks a record for its burst rather than casting it: every record class that has one must answer it.
TEST(OnBoardBubbleTest, EveryRecordWithABurstAnswersIt) {
    int bursting = 0;
    for (int type = 0; type <= BubbleKind::LastIndex; ++type) {
        std::unique_ptr<OnBoardBubble> record = OnBoardBubble::CreateBubble(static_cast<BubbleKind::Type>(type));
        SCOPED_TRACE(BubbleKind::ToString(static_cast<BubbleKind::Type>(type)));
        // Null for a record without a burst, in which case the record's own answer must be null
        // too.
        IBubbleBurstAnimation* burst = dynamic_cast<IBubbleBurstAnimation*>(record.get());
        EXPECT_EQ(record->burstAnimation(), burst);
        bursting += burst != nullptr;
    }
    // The comparison in the loop also passes when both sides are null, so a class that lost the
    // interface would slip through; the total catches that.
    EXPECT_EQ(bursting, 8) << "colour, empty, wood, ice, rainbow, switch, gem and chameleon";
}

TEST_F(BoardTest, ABubbleOverATakenCellIsRefusedWithTheError) {
    OnBoardBubble* first = Add(2, 4);
    EXPECT_EQ(Add(2, 4), nullptr);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"CreateBlock (2, 4) is Not empty"});
    EXPECT_EQ(board->GetBubble({2, 4}), first);
    EXPECT_EQ(board->m_bubbles.Count(), 1);
}

// With rotation 0 the slate lies flat and its position is the middle cell, so (0, 2) covers
// columns -1 to 1. All three cells lead to the same record.
TEST_F(BoardTest, ASlateTakesItsThreeCellsAndRefusesBubblesOnAnyOfThem) {
    OnBoardBubble* slate = board->CreateBubble(Slate(0, 2, 0));
    ASSERT_NE(slate, nullptr);
    EXPECT_EQ(slate->cell, nullptr);
    ASSERT_EQ(slate->cells.size(), 3u);
    EXPECT_EQ(Occupied(), (std::vector<Vector2Int>{{-1, 2}, {0, 2}, {1, 2}}));
    for (const Vector2Int p : Occupied()) EXPECT_EQ(board->GetBubble(p), slate);
    // A flat pattern centred on column 2 needs columns 1 to 3, and 1 is taken. Centred on column 3
    // it needs 2 to 4, which are free.
    EXPECT_FALSE(board->IsCellEmpty({2, 2}, BubblePattern::Type::Flat3, 0));
    EXPECT_TRUE(board->IsCellEmpty({3, 2}, BubblePattern::Type::Flat3, 0));
    EXPECT_EQ(Add(-1, 2), nullptr);
    EXPECT_EQ(Add(1, 2), nullptr);
    EXPECT_EQ(board->CreateBubble(Slate(2, 2, 0)), nullptr);
    EXPECT_EQ(log.Count("CreateBlock (-1, 2) is Not empty"), 1);
    EXPECT_EQ(log.Count("CreateBlock (1, 2) is Not empty"), 1);
    // The message names the refused slate's own position, not the cell that collided, which is (1,
    // 2).
    EXPECT_EQ(log.Count("CreateBlock (2, 2) is Not empty"), 1);
    board->RemoveBubble(*slate);
    EXPECT_TRUE(Occupied().empty());
    EXPECT_TRUE(slate->cells.empty());
}

TEST_F(BoardTest, RemovingTheOnlyBubbleEmptiesTheRowRange) {
    OnBoardBubble* only = Add(1, 5);
    board->RemoveBubble(*only);
    EXPECT_EQ(board->m_topRowY, Board::kInvalidRowY);
    EXPECT_EQ(board->m_bottomRowY, Board::kInvalidRowY);
    EXPECT_FALSE(only->isOnBoard());
    EXPECT_EQ(only->cell, nullptr);
    EXPECT_TRUE(board->IsCellEmpty({1, 5}));
    EXPECT_EQ(board->m_bubbles.Count(), 0);
    EXPECT_EQ(board->GetKind(BubbleKind::Type::Color).Count(), 0);
    EXPECT_EQ(board->m_bubbleRemoveVersion, 1);
    // The range starts afresh from this bubble: both ends become -3, with no trace of the earlier
    // row 5.
    Add(-2, -3);
    EXPECT_EQ(board->m_topRowY, -3);
    EXPECT_EQ(board->m_bottomRowY, -3);
}

// While other bubbles remain, the top row stays at its highest value, 6, even after that row
// empties. The bottom row follows the lowest bubble left: with rows 1 and 2 gone it becomes 4.
TEST_F(BoardTest, RemovalsNeverLowerTheTopRowButRaiseTheBottomRow) {
    OnBoardBubble* top = Add(0, 6);
    Add(0, 4);
    OnBoardBubble* low = Add(0, 2);
    OnBoardBubble* lowest = Add(1, 1);
    board->RemoveBubble(*top);
    EXPECT_EQ(board->m_topRowY, 6);
    EXPECT_EQ(board->m_bottomRowY, 1);
    board->RemoveBubble(*lowest);
    board->RemoveBubble(*low);
    EXPECT_EQ(board->m_topRowY, 6);
    EXPECT_EQ(board->m_bottomRowY, 4);
    EXPECT_EQ(board->m_bubbleRemoveVersion, 3);
    board->ResetState();
    EXPECT_EQ(board->m_bubbleRemoveVersion, 0);
}

TEST_F(BoardTest, RemoveBlockTakesTheBubbleOfTheCellAndLeavesTheRoofAlone) {
    OnBoardBubble* bubble = Add(3, 0);
    // The bubble owns the list node and the nailed list merely links it, so the node has to live
    // as long as it is linked.
    bubble->nailedNode = std::make_unique<OnBoardBubble::Node>(bubble);
    board->m_nailedBubbles.AddLast(*bubble->nailedNode);
    board->RemoveBlock({3, 0});
    EXPECT_TRUE(board->IsCellEmpty({3, 0}));
    // Removing the bubble from its cell does not unlink the nailed node; a caller that wants the
    // bubble out of the nailed list has to do that separately.
    EXPECT_TRUE(bubble->IsNailed());
    board->RemoveBlock({3, 0});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "RemoveBlock (3, 0) is empty"));
}

TEST_F(BoardTest, ARemovedBubbleCanBePutBackUnlessItsCellIsTaken) {
    OnBoardBubble* bubble = Add(0, 0);
    board->RemoveBubble(*bubble);
    ASSERT_TRUE(board->ReAttachBubbleOnBoard(*bubble));
    EXPECT_EQ(board->GetBubble({0, 0}), bubble);
    EXPECT_EQ(board->m_bubbles.Count(), 1);
    board->RemoveBubble(*bubble);
    Add(0, 0);
    // A failed return leaves the bubble off the board, and the one now holding the cell is
    // undisturbed.
    EXPECT_FALSE(board->ReAttachBubbleOnBoard(*bubble));
    EXPECT_TRUE(log.Contains("CreateBlock (0, 0) is Not empty"));
    EXPECT_FALSE(bubble->isOnBoard());
}

TEST_F(BoardTest, TheStageBubblesAreTheBoardsTaggedBubblesInBoardOrder) {
    using Tag = BubbleTagDef::Tag;
    // The tags are set after the definition was built, and it goes to the board without another
    // build.
    const auto tagged = [this](int x, Tag tags) {
        BubbleDef def = Def(x, 0);
        def.tags = tags;
        return board->CreateBubble(def);
    };
    OnBoardBubble* blocker = tagged(-3, Tag::Blocker);
    tagged(-2, Tag::Clouded);
    // One matching tag is enough: Clouded on its own does not put a bubble in the stage list, but
    // together with Chameleon it does.
    OnBoardBubble* chameleon = tagged(-1, Tag::Chameleon | Tag::Clouded);
    OnBoardBubble* blackHole = tagged(0, Tag::AutoSwitchAbsorbState);
    tagged(1, Tag::None);
    OnBoardBubble* wheel = tagged(2, Tag::MoveAround);
    const auto stageOrder = [this] { return std::vector<OnBoardBubble*>(board->m_stageBubbles.begin(), board->m_stageBubbles.end()); };
    EXPECT_EQ(stageOrder(), (std::vector<OnBoardBubble*>{blocker, chameleon, blackHole, wheel}));

    // A bubble put back joins the end of both lists; one taken off leaves both.
    board->RemoveBubble(*blocker);
    board->RemoveBubble(*blackHole);
    ASSERT_TRUE(board->ReAttachBubbleOnBoard(*blocker));
    EXPECT_EQ(stageOrder(), (std::vector<OnBoardBubble*>{chameleon, wheel, blocker}));
    EXPECT_EQ(board->m_bubbles.Last()->Value(), blocker);
    std::vector<OnBoardBubble*> filtered;
    // States the rule the stage list keeps: it equals the full bubble list filtered by the stage
    // tags, in the same order. Anything that adds or removes bubbles has to update both lists
    // alike.
    for (OnBoardBubble* bubble : board->m_bubbles)
        if (BubbleDefExtension::HasAnyTag(bubble->def, Board::kStageSwitchTags)) filtered.push_back(bubble);
    EXPECT_EQ(stageOrder(), filtered);
}

TEST_F(BoardTest, CellsGivenBackServeTheNextBubblesEachToOneBubble) {
    std::vector<OnBoardBubble*> bubbles;
    for (int x = -5; x <= 5; ++x) bubbles.push_back(Add(x, 0));
    bubbles.push_back(board->CreateBubble(Slate(-3, 2, 0)));
    ASSERT_NE(bubbles.back(), nullptr);
    const BoardGrid_Cell* released = bubbles[4]->cell;
    // The removal order sets up the reuse check. This single cell is given back first and the
    // slate's three after it, so the next slate takes those three and the bubble added last gets
    // this one.
    board->RemoveBubble(*bubbles[4]);
    board->RemoveBubble(*bubbles.back());
    OnBoardBubble* next = board->CreateBubble(Slate(0, 3, 0));
    ASSERT_NE(next, nullptr);
    OnBoardBubble* last = Add(-1, 0);
    EXPECT_EQ(last->cell, released) << "the cell given back first serves the last one taken";
    std::vector<const BoardGrid_Cell*> seen;
    for (OnBoardBubble* bubble : board->m_bubbles) {
        std::vector<BoardGrid_Cell*> cells = bubble->cells;
        if (bubble->cell != nullptr) cells.push_back(bubble->cell);
        for (const BoardGrid_Cell* cell : cells) {
            EXPECT_EQ(cell->bubble, bubble);
            EXPECT_EQ(board->GetBubble(cell->Position()), bubble);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), cell), 0) << "a cell serves one bubble";
            seen.push_back(cell);
        }
    }
    // Ten of the eleven single bubbles left in row 0, one put back at column -1, and three cells
    // of the new slate: 14 distinct cells.
    EXPECT_EQ(seen.size(), 10u + 1u + 3u);
}

TEST_F(BoardTest, RemovingABubbleTwiceIsRefused) {
    OnBoardBubble* bubble = Add(0, 0);
    // A second bubble keeps the board occupied, so a repeated removal that wrongly lowered the
    // count would show as 0 instead of 1.
    Add(1, 0);
    board->RemoveBubble(*bubble);
    board->RemoveBubble(*bubble);
    EXPECT_EQ(board->m_bubbleRemoveVersion, 1);
    EXPECT_EQ(board->m_bubbles.Count(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "RemoveBubble (0, 0) is not on the board"));
}

TEST_F(BoardTest, ASearchStampTakesABubbleReachableTwiceOnlyOnce) {
    // A diamond: the bottom bubble reaches the top one through two middle neighbours.
    OnBoardBubble* bottom = Add(0, 0);
    Add(-1, 1);
    Add(0, 1);
    OnBoardBubble* top = Add(0, 2);
    const int version = OnBoardBubble::NextVersion();
    // Drawing another version does not disturb the search below, which goes on comparing against
    // the saved number.
    EXPECT_EQ(OnBoardBubble::NextVersion(), version + 1);
    std::vector<OnBoardBubble*> visited;
    std::vector<OnBoardBubble*> open{bottom};
    // The start has to be stamped too, otherwise its neighbours would find it unvisited and queue
    // it again.
    bottom->searchVersion = version;
    while (!open.empty()) {
        OnBoardBubble* current = open.back();
        open.pop_back();
        visited.push_back(current);
        // Neighbour offsets depend on whether the row is even or odd, as odd rows are shifted by
        // half a cell.
        for (const Vector2Int step : HexGrid::s_oneCell_offsetNeighbors[current->pos().y & 1]) {
            OnBoardBubble* next = board->GetBubble(current->pos() + step);
            if (next == nullptr || next->searchVersion == version) continue;
            // Stamped when queued, not when taken out. Both middle bubbles border (0, 2), so
            // stamping later could queue the top bubble twice and give five visits instead of
            // four.
            next->searchVersion = version;
            open.push_back(next);
        }
    }
    EXPECT_EQ(visited.size(), 4u);
    EXPECT_EQ(std::count(visited.begin(), visited.end(), top), 1);
}

TEST_F(BoardTest, ColourBlockedBubblesTakeNoPartInMatching) {
    OnBoardBubble* bubble = Add(0, 0);
    EXPECT_FALSE(bubble->IsColorBlocked());
    bubble->def.blockerCloseState = true;
    EXPECT_TRUE(bubble->IsColorBlocked());
    // Cleared first so that the SwitchOff tag alone has to cause the block; either condition is
    // sufficient.
    bubble->def.blockerCloseState = false;
    bubble->def.tags |= BubbleTagDef::Tag::SwitchOff;
    EXPECT_TRUE(bubble->IsColorBlocked());
}

TEST_F(BoardTest, PositionsFollowTheBoardTransform) {
    board->m_boardTransform->setPosition({2.0f, -3.0f, 0.0f});
    const Engine::Vector3 local = board->OffsetPointToBoardPosition({1, 1});
    const Engine::Vector3 world = board->OffsetPointToWorldPosition({1, 1});
    EXPECT_FLOAT_EQ(world.x, local.x + 2.0f);
    EXPECT_FLOAT_EQ(world.y, local.y - 3.0f);
    // The depth of 5 has no effect on the result: only x and y choose the cell.
    EXPECT_EQ(board->WorldPositionToOffsetPoint({world.x, world.y, 5.0f}), (Vector2Int{1, 1}));
    EXPECT_EQ(board->BoardPositionToOffsetPoint(local), (Vector2Int{1, 1}));
    EXPECT_EQ(board->BoardPositionToCubePoint(local), HexGrid::OffsetPointToCubePoint({1, 1}));
}

// Rows 0 to 599 are exactly the 600 the Android store holds. Either row 600 or row -1 would
// stretch the span to 601, so the limit concerns the distance between lowest and highest row, not
// the row number itself.
TEST_F(BoardTest, ABoardNeverSpansMoreRowsThanTheCellStoreHolds) {
    Engine::Application::setPlatform(Engine::PlatformProfile::Android);
    board->InitBoard(1.0f);
    Add(0, 0);
    ASSERT_NE(Add(1, 599), nullptr);
    EXPECT_EQ(Add(0, 600), nullptr);
    EXPECT_EQ(Add(2, -1), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CreateBlock (0, 600) is beyond the rows the board can hold"));
    // Row 600 lies exactly one store height above row 0. A lookup that merely wrapped the row
    // number would land on the bubble at (0, 0) and report the cell as taken.
    EXPECT_TRUE(board->IsCellEmpty({0, 600}));
    EXPECT_NE(board->GetBubble({0, 0}), nullptr);
}

// Lookups beyond column 10 quietly answer empty or null, while creating a bubble there is refused
// with an error. Column -10 is still inside the store, though far outside the row span.
TEST_F(BoardTest, CellsOutsideTheStoreAreNeitherFoundNorTaken) {
    EXPECT_TRUE(board->IsCellEmpty({11, 0}));
    EXPECT_EQ(board->GetBubble({-11, 3}), nullptr);
    EXPECT_EQ(Add(11, 0), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CreateBlock (11, 0) is outside the board"));
    EXPECT_TRUE(board->IsCellEmpty({-10, 1}));
}

TEST_F(BoardTest, RemovedRecordsAreReleasedBeforeTheNextLevel) {
    OnBoardBubble* kept = Add(0, 0);
    OnBoardBubble* removed = Add(1, 0);
    // Removal takes the bubble off the board but keeps its record, so pointers to it stay usable,
    // for example to put it back. That ends with ReleaseRemovedBubbles, after which this pointer
    // must not be used.
    board->RemoveBubble(*removed);
    EXPECT_EQ(board->ownedRecordCount(), 2);
    board->ReleaseRemovedBubbles();
    EXPECT_EQ(board->ownedRecordCount(), 1);
    EXPECT_EQ(board->GetBubble({0, 0}), kept);
}

}  // namespace
