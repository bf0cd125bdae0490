/*
 * Keeps the books on which bubble holds which cell, and turns cells into positions and back
 * through the hex grid. InitBoard must come first: while the cell store has no height, placements
 * are refused. CreateBubble tests the whole pattern, makes a record the board owns, then links it
 * into the lists and gives it cells from the pool. RemoveBubble undoes the links but keeps the
 * record, which can be attached again until ReleaseRemovedBubbles frees it. The top and bottom
 * rows follow these changes, and placement and shrinking rely on them.
 */
#include "board/Board.h"

#include "board/IBubbleLevel.h"
#include "board/BubbleDefExtension.h"

#include <algorithm>

#include "core/GameUtility.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;
using Engine::Vector3;

// A width of 12 becomes 13, 102 becomes 103 and then 101, and 5 becomes 11. For 13 the half is 6,
// so long rows run from -6 to 6, and the scale is 13 / 11.
void Board::SetCellNumberInRow(int32_t n) {
    if ((n & 1) == 0) ++n;
    if (n > kMaxCellInRow) n = kMaxCellInRow;
    if (n < kMinCellInRow + 1) n = kMinCellInRow;
    sNumberCellInRow = n;
    sMaxBubbleInRowHalf = n >> 1;
    sBoardScale = static_cast<float>(n) / static_cast<float>(kMinCellInRow);
    BubbleGameStaticInfo::numberCellInRow = n;
}

Board::Board() = default;

// Takes a returned cell first, then the next unused one of the newest chunk. Chunks hold 16, 32,
// 64 and so on up to 1024 cells. Each chunk is an array of its own, so cell pointers stay good
// when the chunk list grows.
BoardGrid_Cell* Board::CellPool::Get() {
    if (!m_free.empty()) {
        BoardGrid_Cell* cell = m_free.back();
        m_free.pop_back();
        return cell;
    }
    if (m_chunks.empty() || m_usedInChunk == m_chunkSize) {
        m_chunkSize = m_chunks.empty() ? kFirstChunk : std::min(2 * m_chunkSize, kLargestChunk);
        m_chunks.push_back(std::make_unique<BoardGrid_Cell[]>(m_chunkSize));
        m_usedInChunk = 0;
    }
    return &m_chunks.back()[m_usedInChunk++];
}

void Board::CellPool::Release(BoardGrid_Cell* cell) {
    // Without its bubble the cell has no position, so Position() must not be called on it from
    // here until it is handed out again.
    cell->bubble = nullptr;
    cell->offsetPos = {};
    m_free.push_back(cell);
}

Board::~Board() {
    // Records unlink their nodes from the lists as they go; the lists must outlive them.
    m_records.clear();
}

void Board::Start() {
    // With no current level the system pointer stays null, and CreateBubble copies it into its
    // records as it is.
    if (IBubbleLevel* level = IBubbleLevel::Current()) m_bubbleSystem = level->GetBubbleSystem();
    if (m_boardTransform != nullptr) m_rootRigidbody = m_boardTransform->gameObject()->GetComponent<Engine::Rigidbody2D>();
}

void Board::InitBoard(float cellWidth) {
    m_cellRadius = cellWidth / 2.0f;
    const float cellHeight = HexGrid::CellWidthToCellHeight(cellWidth);
    m_cellSize = cellHeight / 2.0f;
    m_hexGrid = HexGrid(m_cellSize);
    m_rowHeight = HexGrid::GetRowHeight(cellHeight);
    m_topRowY = kInvalidRowY;
    m_bottomRowY = kInvalidRowY;
    // The store is wider than the rows so that points just past the edges still have a slot to
    // look up: 11 cells get columns -10 to 10, 13 cells get -7 to 7.
    const int half = sNumberCellInRow / 2;
    const int minX = sNumberCellInRow == kMinCellInRow ? -10 : -half - 1;
    const int maxX = sNumberCellInRow == kMinCellInRow ? 10 : half + 1;
    m_ringBuffer.InitWith(minX, maxX, GameUtility::IsPC() ? kDesktopRingBufferRows : kPhoneRingBufferRows);
}

Vector3 Board::OffsetPointToBoardPosition(Vector2Int p) const {
    return m_hexGrid.CubeToPixel(HexGrid::OffsetPointToCubePoint(p));
}

Vector3 Board::CubePointToBoardPosition(Vector2Int c) const { return m_hexGrid.CubeToPixel(c); }

Vector3 Board::OffsetPointToWorldPosition(Vector2Int p) const {
    const Vector3 local = OffsetPointToBoardPosition(p);
    return m_boardTransform != nullptr ? m_boardTransform->TransformPoint(local) : local;
}

Vector3 Board::CubePointToWorldPosition(Vector2Int c) const {
    const Vector3 local = CubePointToBoardPosition(c);
    return m_boardTransform != nullptr ? m_boardTransform->TransformPoint(local) : local;
}

Vector2Int Board::WorldPositionToCubePoint(Vector3 w) const {
    // Dropping z before the transform keeps the depth of the given point from shifting the result
    // when the board is tilted.
    w.z = 0.0f;
    const Vector3 local = m_boardTransform != nullptr ? m_boardTransform->InverseTransformPoint(w) : w;
    return m_hexGrid.PixelToCube(local.x, local.y);
}

Vector2Int Board::WorldPositionToOffsetPoint(Vector3 w) const {
    return HexGrid::CubePointToOffsetPoint(WorldPositionToCubePoint(w));
}

Vector2Int Board::BoardPositionToCubePoint(Vector3 b) const { return m_hexGrid.PixelToCube(b.x, b.y); }

Vector2Int Board::BoardPositionToOffsetPoint(Vector3 b) const {
    return HexGrid::CubePointToOffsetPoint(BoardPositionToCubePoint(b));
}

Vector3 Board::GetBoardTopWorldPosition() const {
    return m_boardTopTransform != nullptr ? m_boardTopTransform->position() : Vector3{};
}

Vector3 Board::GetBoardTopBoardPosition() const {
    if (m_boardTopTransform == nullptr) return {};
    const Vector3 world = m_boardTopTransform->position();
    return m_boardTransform != nullptr ? m_boardTransform->InverseTransformPoint(world) : world;
}

bool Board::IsCellEmpty(Vector2Int p) const { return GetBubble(p) == nullptr; }

bool Board::IsCellEmpty(Vector2Int p, BubblePattern::Type pattern, int rotation) const {
    if (pattern == BubblePattern::Type::One) return IsCellEmpty(p);
    // The offsets are asked for with the anchor, so the same pattern may cover different offsets
    // at another anchor.
    for (const Vector2Int offset : BubblePattern::GetOffsetPoints(p, pattern, rotation))
        if (!IsCellEmpty(p + offset)) return false;
    return true;
}

bool Board::IsCellEmptyWithCubePosition(Vector2Int c) const { return IsCellEmpty(HexGrid::CubePointToOffsetPoint(c)); }

Board::BubbleList& Board::GetKind(BubbleKind::Type type) {
    const int index = static_cast<int>(type);
    // An unknown type is logged and gets list 0, so callers receive a usable reference in either
    // case.
    if (index < 0 || index > BubbleKind::LastIndex) {
        Engine::Log::Error("Board: no kind list for bubble type " + std::to_string(index));
        return m_bubbleKindList[0];
    }
    return m_bubbleKindList[static_cast<size_t>(index)];
}

// Stops at the first cell that cannot be taken and changes nothing, so a refused pattern leaves no
// half-placed bubble. A pattern without cells counts as outside.
Board::Placement Board::TestPlacement(Vector2Int anchor, BubblePattern::Type pattern, int rotation) const {
    const auto points = BubblePattern::GetOffsetPoints(anchor, pattern, rotation);
    if (points.empty()) return Placement::Outside;
    for (const Vector2Int offset : points) {
        const Vector2Int p = anchor + offset;
        if (!IsInStore(p)) return Placement::Outside;
        if (m_topRowY != kInvalidRowY) {
            const int64_t top = std::max<int64_t>(m_topRowY, p.y);
            const int64_t bottom = std::min<int64_t>(m_bottomRowY, p.y);
            // Rows a whole store height apart share slots. With 600 rows and a bottom row of 0,
            // row 599 still fits, while row 600 would land on the slots of row 0. The 64-bit sums
            // keep far-apart rows from overflowing.
            if (top - bottom >= m_ringBuffer.height()) return Placement::BeyondRows;
        }
        if (m_ringBuffer.GetCell(m_ringBuffer.GridPositionToBufferIndex(p)) != nullptr) return Placement::Taken;
    }
    return Placement::Free;
}

bool Board::CanPlace(Vector2Int anchor, BubblePattern::Type pattern, int rotation) const {
    switch (TestPlacement(anchor, pattern, rotation)) {
        case Placement::Free: return true;
        case Placement::Taken: Engine::Log::Error("CreateBlock " + PointToString(anchor) + " is Not empty"); break;
        case Placement::Outside: Engine::Log::Error("CreateBlock " + PointToString(anchor) + " is outside the board"); break;
        case Placement::BeyondRows:
            Engine::Log::Error("CreateBlock " + PointToString(anchor) + " is beyond the rows the board can hold");
            break;
    }
    return false;
}

OnBoardBubble* Board::CreateBubble(const BubbleDef& def) {
    // The test comes before the record is made, so a refusal leaves nothing to undo. The returned
    // pointer stays good while m_records grows, because the vector moves the owning pointers and
    // not the records.
    if (!CanPlace(def.pos, def.patternType, def.rotation)) return nullptr;
    std::unique_ptr<OnBoardBubble> record = OnBoardBubble::CreateBubble(def.kindType);
    record->def = def;
    record->bubbleSystem = m_bubbleSystem;
    OnBoardBubble& bubble = *record;
    m_records.push_back(std::move(record));
    AttachBubbleOnBoard(bubble);
    return &bubble;
}

bool Board::ReAttachBubbleOnBoard(OnBoardBubble& bubble) {
    if (bubble.isOnBoard()) {
        Engine::Log::Error("ReAttachBubbleOnBoard " + PointToString(bubble.pos()) + " is on the board already");
        return false;
    }
    if (!CanPlace(bubble.pos(), bubble.def.patternType, bubble.def.rotation)) return false;
    AttachBubbleOnBoard(bubble);
    return true;
}

// Does not test the cells; CreateBubble and ReAttachBubbleOnBoard do that first. A one-cell bubble
// keeps its cell in `cell`, any other pattern in `cells`, and removal handles both.
void Board::AttachBubbleOnBoard(OnBoardBubble& bubble) {
    m_bubbles.AddLast(bubble.onBoardNode);
    GetKind(bubble.def.kindType).AddLast(bubble.kindNode);
    if (BubbleDefExtension::HasAnyTag(bubble.def, kStageSwitchTags)) {
        // The node is made once and stays with the record after a removal, so attaching the bubble
        // again links the same node.
        if (bubble.stageNode == nullptr) bubble.stageNode = std::make_unique<OnBoardBubble::Node>(&bubble);
        m_stageBubbles.AddLast(*bubble.stageNode);
    }
    if (bubble.def.patternType == BubblePattern::Type::One) {
        bubble.cell = AddBubbleCell(bubble, bubble.pos());
        return;
    }
    bubble.cells.clear();
    for (const Vector2Int offset : BubblePattern::GetOffsetPoints(bubble.pos(), bubble.def.patternType, bubble.def.rotation))
        bubble.cells.push_back(AddBubbleCell(bubble, bubble.pos() + offset));
}

BoardGrid_Cell* Board::AddBubbleCell(OnBoardBubble& bubble, Vector2Int p) {
    BoardGrid_Cell* cell = m_cellPool.Get();
    cell->bubble = &bubble;
    cell->offsetPos = p - bubble.pos();
    m_ringBuffer.SetCell(m_ringBuffer.GridPositionToBufferIndex(p), cell);
    m_ringBuffer.GetRow(p.y).AddLast(cell->rowNode);
    // The first cell on an empty board sets both rows. It needs its own branch, as the marker for
    // no rows is the largest int and would win the max below.
    if (m_topRowY == kInvalidRowY) {
        m_topRowY = m_bottomRowY = p.y;
    } else {
        m_topRowY = std::max(m_topRowY, p.y);
        m_bottomRowY = std::min(m_bottomRowY, p.y);
    }
    return cell;
}

void Board::ReleaseCell(BoardGrid_Cell* cell) {
    // The slot index needs the cell's bubble, which the pool clears, so it is worked out before
    // the cell is released.
    const int index = m_ringBuffer.GridPositionToBufferIndex(cell->Position());
    // The slot is emptied if it still holds this cell; one that has since been given to another
    // cell is left alone.
    if (m_ringBuffer.GetCell(index) == cell) m_ringBuffer.SetCell(index, nullptr);
    if (Engine::LinkedList<BoardGrid_Cell*>* row = cell->rowNode.List()) row->Remove(cell->rowNode);
    m_cellPool.Release(cell);
}

void Board::PrefetchNeighbourCells(const OnBoardBubble& bubble) const {
    const Vector2Int centre = bubble.pos();
    for (const Vector2Int offset : HexGrid::GetNeighbourOffsetPoints(centre, bubble.def.patternType, bubble.def.rotation)) {
        const Vector2Int point = centre + offset;
        // Neighbours above the top row are passed over, as are points outside the store's columns.
        if (!IsValidOffsetPoint(point, true) || !IsInStore(point)) continue;
        if (const BoardGrid_Cell* cell = m_ringBuffer.GetCellOfPoint(point)) __builtin_prefetch(cell);
    }
}

void Board::RemoveBubble(OnBoardBubble& bubble) {
    if (!bubble.isOnBoard()) {
        Engine::Log::Error("RemoveBubble " + PointToString(bubble.pos()) + " is not on the board");
        return;
    }
    // Counts up once per removed bubble, however many cells it had, so a changed number tells a
    // reader that the board has lost bubbles.
    ++m_bubbleRemoveVersion;
    if (bubble.cell != nullptr) {
        ReleaseCell(bubble.cell);
        bubble.cell = nullptr;
    }
    for (BoardGrid_Cell* cell : bubble.cells) ReleaseCell(cell);
    bubble.cells.clear();
    m_bubbles.Remove(bubble.onBoardNode);
    if (Engine::LinkedList<OnBoardBubble*>* kind = bubble.kindNode.List()) kind->Remove(bubble.kindNode);
    if (bubble.stageNode != nullptr && bubble.stageNode->List() != nullptr) m_stageBubbles.Remove(*bubble.stageNode);
    ShrinkRows();
}

void Board::RemoveBubblCell(int index) {
    BoardGrid_Cell* cell = m_ringBuffer.GetCell(index);
    if (cell == nullptr) return;
    m_ringBuffer.SetCell(index, nullptr);
    if (Engine::LinkedList<BoardGrid_Cell*>* row = cell->rowNode.List()) row->Remove(cell->rowNode);
}

void Board::RemoveBlock(Vector2Int p) {
    OnBoardBubble* bubble = GetBubble(p);
    if (bubble == nullptr) {
        Engine::Log::Error("RemoveBlock " + PointToString(p) + " is empty");
        return;
    }
    RemoveBubble(*bubble);
}

// While bubbles remain, the bottom row alone moves; the top keeps its value even when its row
// empties. With rows 3 to 10 and rows 3 and 4 now empty, the bottom becomes 5.
void Board::ShrinkRows() {
    if (m_topRowY < m_bottomRowY) {
        m_topRowY = m_bottomRowY = kInvalidRowY;
        return;
    }
    // The bottom rises to the lowest row with a bubble; with none left, there are no rows. The search starts at
    // the bottom, so a board emptied row by row from the top costs one look per removal.
    for (int64_t y = m_bottomRowY; y <= m_topRowY; ++y) {
        if (!m_ringBuffer.GetRow(static_cast<int>(y)).Empty()) {
            m_bottomRowY = static_cast<int32_t>(y);
            return;
        }
    }
    m_topRowY = m_bottomRowY = kInvalidRowY;
}

void Board::ReleaseRemovedBubbles() {
    // Pointers to the erased records dangle from here on, so nothing may still hold a removed
    // bubble when this runs.
    std::erase_if(m_records, [](const std::unique_ptr<OnBoardBubble>& record) { return !record->isOnBoard(); });
}

std::string Board::PointToString(Vector2Int p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

std::string Board::GetDebugLabel() const {
    return "Top:" + std::to_string(m_topRowY) + ", Bottom:" + std::to_string(m_bottomRowY);
}

}  // namespace Morvu::BubbleGameNS
