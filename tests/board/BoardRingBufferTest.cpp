/*
 * Checks how a fixed block of row slots serves unbounded row numbers: a row is taken modulo the
 * height, a column is counted from the lowest one, and the two together give a cell's index. Two
 * structures are filled side by side, the array of cells and a linked list for each row slot, and
 * the helpers write to them in separate calls. InitWith comes before the other buffer calls, and
 * calling it again with valid dimensions empties both structures. Refused calls are observed
 * through captured error messages.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "board/BoardRingBuffer.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {
namespace {

using Engine::Vector2Int;

// The node is built with the cell's own address, so walking a row list yields cells. A cell must
// therefore stay at one address while it is linked.
struct TestCell {
    explicit TestCell(Vector2Int p) : pos(p) {}
    Engine::LinkedListNode<TestCell*> rowNode{this};
    Vector2Int pos;
};

// A board-like owner that keeps slots and row lists in step, as the board does.
struct Cells {
    // Held through pointers so that the cells keep their addresses when the vector grows; the
    // slots, the row lists and the nodes all refer to those addresses.
    std::vector<std::unique_ptr<TestCell>> owned;

    // Fills the slot and links the row node, the two halves of placing a cell. A second cell for
    // an occupied slot replaces the pointer there, while the row list keeps both.
    TestCell* Add(BoardRingBuffer<TestCell>& buffer, Vector2Int p) {
        owned.push_back(std::make_unique<TestCell>(p));
        TestCell* cell = owned.back().get();
        buffer.SetCell(buffer.GridPositionToBufferIndex(p), cell);
        buffer.GetRow(p.y).AddLast(cell->rowNode);
        return cell;
    }
};

// A store of columns -6 to 6 and 2,000 rows with a cell at either end: low at (-6, -1), high at (6, 1999).
struct TwoEnds {
    TwoEnds() {
        buffer.InitWith(-6, 6, 2000);
        low = cells.Add(buffer, {-6, -1});
        high = cells.Add(buffer, {6, 1999});
    }
    // Declared before the cells so that it is destroyed after them: members go in reverse order,
    // and the nodes inside the cells are gone before the lists they were linked into.
    BoardRingBuffer<TestCell> buffer;
    Cells cells;
    TestCell* low = nullptr;
    TestCell* high = nullptr;
};

TEST(BoardRingBuffer, RowsWrapIntoTheSlots) {
    struct Case {
        int height;
        int row;
        int slot;
    };
    // Negative rows count back from the end: -601 in 600 rows leaves -1, which becomes 599. The
    // extremes guard against overflow: INT_MIN leaves -1648 in 2000 rows, so slot 352, and INT_MAX
    // leaves 1647.
    const Case cases[] = {
        {600, 0, 0},       {600, 5, 5},        {600, -595, 5},    {600, -1, 599},    {600, 599, 599},
        {600, 600, 0},     {600, -600, 0},     {600, -601, 599},  {600, 1205, 5},
        {2000, -1, 1999},  {2000, 1999, 1999}, {2000, 2000, 0},   {2000, -2000, 0},  {2000, -2001, 1999},
        {2000, 4005, 5},   {2000, INT_MIN, 352}, {2000, INT_MAX, 1647}, {1, -7, 0},
    };
    for (const Case& c : cases) {
        BoardRingBuffer<TestCell> buffer;
        buffer.InitWith(-10, 10, c.height);
        EXPECT_EQ(buffer.WrapY(c.row), c.slot) << c.height << " rows, row " << c.row;
    }
}

TEST(BoardRingBuffer, BufferIndices) {
    BoardRingBuffer<TestCell> buffer;
    buffer.InitWith(-10, 10, 600);
    EXPECT_EQ(buffer.width(), 21);
    struct Case {
        Vector2Int point;
        int index;
    };
    // An index is wrapped row * 21 + (column + 10). So (0, 1) gives 21 + 10 = 31, (3, -600) wraps
    // to row 0 and gives 13, and (10, -1) wraps to row 599 and gives 12599, the last cell.
    const Case cases[] = {
        {{-10, 0}, 0}, {{10, 0}, 20},           {{0, 1}, 31},           {{0, 0}, 10},
        {{-10, 599}, 599 * 21}, {{10, -1}, 600 * 21 - 1}, {{10, 599}, 600 * 21 - 1}, {{3, -600}, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buffer.GridPositionToBufferIndex(c.point), c.index) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(buffer.GridPositionToBubbleIndex(c.point.x, c.point.y), c.index);
    }
}

// The look-up by point (for points of valid columns) finds what the look-up by index finds, wrapped rows included.
TEST(BoardRingBuffer, APointFindsTheCellOfItsSlot) {
    TwoEnds ends;
    BoardRingBuffer<TestCell>& buffer = ends.buffer;
    TestCell* low = ends.low;
    TestCell* high = ends.high;
    TestCell* mid = ends.cells.Add(buffer, {0, 5});
    struct Case {
        Vector2Int point;
        TestCell* cell;
    };
    // With 2000 rows, -2001, -1, 1999 and 3999 all fall into slot 1999, and -1995, 5 and 2005 into
    // slot 5. The null cases are direct neighbours of filled cells or share a column with one, so
    // a look-up that is off by one shows up.
    const Case cases[] = {
        {{-6, -1}, low},  {{-6, 1999}, low},  {{-6, -2001}, low}, {{-6, 3999}, low}, {{6, 1999}, high},
        {{6, -1}, high},  {{0, 5}, mid},      {{0, 2005}, mid},   {{0, -1995}, mid}, {{0, 4}, nullptr},
        {{1, 5}, nullptr}, {{-5, -1}, nullptr}, {{6, 0}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buffer.GetCellOfPoint(c.point), c.cell) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(buffer.GetCellOfPoint(c.point), buffer.GetCell(buffer.GridPositionToBufferIndex(c.point)));
    }
}

// Any row number is acceptable because it wraps into a slot, whereas a column outside the range
// would land in a neighbouring row's cells.
TEST(BoardRingBuffer, ValidPointsCheckColumnsOnly) {
    BoardRingBuffer<TestCell> buffer;
    buffer.InitWith(-10, 10, 600);
    EXPECT_TRUE(buffer.IsValidOffsetPoint({-10, 0}));
    EXPECT_TRUE(buffer.IsValidOffsetPoint({10, 0}));
    EXPECT_TRUE(buffer.IsValidOffsetPoint({0, 1000000}));
    EXPECT_TRUE(buffer.IsValidOffsetPoint({-10, -1000000}));
    EXPECT_FALSE(buffer.IsValidOffsetPoint({-11, 0}));
    EXPECT_FALSE(buffer.IsValidOffsetPoint({11, 5}));
}

TEST(BoardRingBuffer, RowsThatShareASlotShareTheirCellAndList) {
    TwoEnds ends;
    BoardRingBuffer<TestCell>& buffer = ends.buffer;
    Cells& cells = ends.cells;
    TestCell* low = ends.low;
    TestCell* high = ends.high;

    EXPECT_EQ(buffer.GetCell(buffer.GridPositionToBufferIndex({-6, 1999})), low);
    EXPECT_EQ(buffer.GetCell(buffer.GridPositionToBufferIndex({-6, -2001})), low);
    EXPECT_EQ(buffer.GetCell(buffer.GridPositionToBufferIndex({6, -1})), high);
    EXPECT_EQ(buffer.GetCell(buffer.GridPositionToBufferIndex({0, -1})), nullptr);
    EXPECT_EQ(&buffer.GetRow(-1), &buffer.GetRow(1999));
    // The low cell was added at row -1 and the high one at row 1999, so the one list holds both.
    EXPECT_EQ(buffer.GetRow(-1).Count(), 2);
    EXPECT_EQ(buffer.GetRow(0).Count(), 0);

    cells.Add(buffer, {0, 0});
    cells.Add(buffer, {1, 0});
    // Row -2000 wraps to slot 0, so this cell takes over the slot of (0, 0). Four slots are now
    // filled but five nodes are linked, and the counts below follow the nodes.
    cells.Add(buffer, {0, -2000});
    EXPECT_EQ(buffer.GetRow(2000).Count(), 3);
    EXPECT_EQ(buffer.GetCount(), 5);

    // Taking a cell out mirrors Add: the node leaves the list and the slot is set to null. Doing
    // just one of the two would leave the list and the slot disagreeing.
    buffer.GetRow(1999).Remove(low->rowNode);
    buffer.SetCell(buffer.GridPositionToBufferIndex(low->pos), nullptr);
    EXPECT_EQ(buffer.GetCount(), 4);
    EXPECT_EQ(buffer.GetCell(buffer.GridPositionToBufferIndex({-6, -1})), nullptr);
    std::vector<TestCell*> row;
    for (TestCell* cell : buffer.GetRow(-1)) row.push_back(cell);
    EXPECT_EQ(row, std::vector<TestCell*>{high});
}

TEST(BoardRingBuffer, ReinitialisingForASmallerBoardClearsEverything) {
    BoardRingBuffer<TestCell> buffer;
    buffer.InitWith(-10, 10, 600);
    Cells cells;
    for (Vector2Int p : {Vector2Int{-10, 0}, Vector2Int{10, 599}, Vector2Int{0, 300}, Vector2Int{5, -1}}) cells.Add(buffer, p);

    buffer.InitWith(-5, 5, 100);
    EXPECT_EQ(buffer.width(), 11);
    EXPECT_EQ(buffer.height(), 100);
    EXPECT_EQ(buffer.GetCount(), 0);
    // The cells outlive the contents of the buffer, so their nodes must come out unlinked; a node
    // that still named its old list could not be linked cleanly again.
    for (const auto& cell : cells.owned) EXPECT_EQ(cell->rowNode.List(), nullptr);
    for (int index = 0; index < 11 * 100; ++index) ASSERT_EQ(buffer.GetCell(index), nullptr) << index;

    // Growing back into the kept arrays finds them empty too.
    buffer.InitWith(-10, 10, 600);
    // The smaller board reached indices up to 1099, while three of the four old cells sat beyond
    // that, for instance (0, 300) at 6310. Clearing just the smaller range would let them reappear
    // here.
    for (int index = 0; index < 21 * 600; ++index) ASSERT_EQ(buffer.GetCell(index), nullptr) << index;
    EXPECT_EQ(buffer.GetCount(), 0);
}

TEST(BoardRingBuffer, ReinitialisingForALargerBoardReleasesTheOldLists) {
    BoardRingBuffer<TestCell> buffer;
    buffer.InitWith(-2, 2, 10);
    Cells cells;
    TestCell* cell = cells.Add(buffer, {2, -3});
    buffer.InitWith(-10, 10, 2000);
    EXPECT_EQ(cell->rowNode.List(), nullptr);
    EXPECT_EQ(buffer.GetCount(), 0);
    EXPECT_EQ(buffer.GetCell(buffer.GridPositionToBufferIndex({10, -1})), nullptr);
    // Linking the same node again works because the second InitWith released it from its old list.
    buffer.GetRow(-1).AddLast(cell->rowNode);
    EXPECT_EQ(buffer.GetRow(1999).Count(), 1);
}

TEST(BoardRingBuffer, IndicesOutsideTheBufferAreRefused) {
    BoardRingBuffer<TestCell> buffer;
    buffer.InitWith(-10, 10, 600);
    TestCell cell({0, 0});
    Engine::LogCapture log;
    EXPECT_EQ(buffer.GetCell(-1), nullptr);
    // 12600 is one past the last index. The write is refused with a message, and the last cell,
    // read next, stays empty.
    buffer.SetCell(21 * 600, &cell);
    EXPECT_EQ(buffer.GetCell(21 * 600 - 1), nullptr);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{"BoardRingBuffer: index -1 is outside the buffer of 12600 cells",
                                        "BoardRingBuffer: index 12600 is outside the buffer of 12600 cells"}));

    // Entries kept from a larger board lie outside the smaller buffer.
    buffer.InitWith(-1, 1, 2);
    // Drops the two earlier messages so that the comparison below sees just the new one.
    log.Clear();
    EXPECT_EQ(buffer.GetCell(6), nullptr);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{"BoardRingBuffer: index 6 is outside the buffer of 6 cells"});
}

TEST(BoardRingBuffer, BadDimensionsAreRefused) {
    BoardRingBuffer<TestCell> buffer;
    buffer.InitWith(-10, 10, 600);
    Engine::LogCapture log;
    // Zero rows and a column range that ends before it starts are both refused, and the earlier
    // dimensions stay in force: -1 still wraps to 599.
    buffer.InitWith(-10, 10, 0);
    buffer.InitWith(3, 2, 600);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{"BoardRingBuffer: cannot hold columns -10 to 10 in 0 rows",
                                        "BoardRingBuffer: cannot hold columns 3 to 2 in 600 rows"}));
    EXPECT_EQ(buffer.width(), 21);
    EXPECT_EQ(buffer.height(), 600);
    EXPECT_EQ(buffer.WrapY(-1), 599);
}

}  // namespace
}  // namespace Morvu::BubbleGameNS
