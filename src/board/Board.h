#pragma once
// The run-time board of the game scene.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardGrid_Cell.h"
#include "board/BoardRingBuffer.h"
#include "board/BubbleDef.h"
#include "board/BubbleKind.h"
#include "board/BubblePattern.h"
#include "board/HexGrid.h"
#include "board/HexGridExtension.h"
#include "board/OnBoardBubble.h"
#include "core/ObjectPool.h"
#include "engine/core/LinkedList.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/physics/fwd.h"

namespace Morvu::BubbleGameNS {

class BubbleSystem;

/// A copy of the board width for the level editor.
struct BubbleGameStaticInfo {
    static inline int32_t numberCellInRow = 11;
};

/// Which bubble occupies which cell, the list of all bubbles, one list per bubble type, the roof list, the
/// occupied row range, a removal counter and the geometry that turns cells into positions. Pure bookkeeping:
/// records and cells, no views or colliders. The board owns its records until the next level is built, so
/// links held by the rules stay valid for the whole round and the level's reset.
class Board : public Engine::Component {
public:
    using BubbleList = Engine::LinkedList<OnBoardBubble*>;

    /// The top and bottom rows of a board without rows.
    static constexpr int32_t kInvalidRowY = 2147483647;
    static constexpr int32_t kMinCellInRow = 11;
    static constexpr int32_t kMaxCellInRow = 101;
    static constexpr int kPhoneRingBufferRows = 600;
    static constexpr int kDesktopRingBufferRows = 2000;
    /// The tags of the bubbles the controllers' stage switches look at: blockers, chameleons, black holes and
    /// wheels. A bubble's tags among these are set when its definition is built and never change on the board.
    static constexpr BubbleTagDef::Tag kStageSwitchTags = BubbleTagDef::Tag::Blocker | BubbleTagDef::Tag::Chameleon |
                                                          BubbleTagDef::Tag::AutoSwitchAbsorbState |
                                                          BubbleTagDef::Tag::MoveAround;

    /// Cells per long row / 11.
    static inline float sBoardScale = 1.0f;
    /// Cells in a long row: odd, 11 to 101.
    static inline int32_t sNumberCellInRow = kMinCellInRow;
    /// Long rows span columns -half to half, short rows -half to half - 1.
    static inline int32_t sMaxBubbleInRowHalf = kMinCellInRow >> 1;

    /// Makes the width odd (an even width grows by one) and keeps it within 11 to 101.
    static void SetCellNumberInRow(int32_t n);

    Board();
    ~Board() override;

    // Geometry and set-up.
    /// Sets the geometry for cells `cellWidth` wide and gives the board a new, empty cell store.
    void InitBoard(float cellWidth);
    Engine::Vector3 OffsetPointToBoardPosition(Engine::Vector2Int p) const;
    Engine::Vector3 CubePointToBoardPosition(Engine::Vector2Int c) const;
    Engine::Vector3 OffsetPointToWorldPosition(Engine::Vector2Int p) const;
    Engine::Vector3 CubePointToWorldPosition(Engine::Vector2Int c) const;
    Engine::Vector2Int WorldPositionToOffsetPoint(Engine::Vector3 w) const;
    Engine::Vector2Int WorldPositionToCubePoint(Engine::Vector3 w) const;
    Engine::Vector2Int BoardPositionToOffsetPoint(Engine::Vector3 b) const;
    Engine::Vector2Int BoardPositionToCubePoint(Engine::Vector3 b) const;
    Engine::Vector3 GetBoardTopWorldPosition() const;
    Engine::Vector3 GetBoardTopBoardPosition() const;
    /// False above the top row when `includeTop` is set; otherwise whether the column lies within its row.
    bool IsValidOffsetPoint(Engine::Vector2Int p, bool includeTop) const;
    /// Whether the column lies within the long or short row span for row p.y.
    static bool IsInRowSpan(Engine::Vector2Int p);

    // Cells and records.
    OnBoardBubble* GetBubble(Engine::Vector2Int p) const;
    bool IsCellEmpty(Engine::Vector2Int p) const;
    bool IsCellEmpty(Engine::Vector2Int p, BubblePattern::Type pattern, int rotation) const;
    bool IsCellEmptyWithCubePosition(Engine::Vector2Int c) const;
    /// A hint for a look at the neighbours of `bubble` a step from now: fetches their cells. Changes nothing.
    void PrefetchNeighbourCells(const OnBoardBubble& bubble) const;
    BubbleList& GetKind(BubbleKind::Type type);
    /// A new record on the board for `def`, or null (logged) when its cells are taken.
    OnBoardBubble* CreateBubble(const BubbleDef& def);
    /// Puts a removed record back on its cells; false (logged) when they are taken.
    bool ReAttachBubbleOnBoard(OnBoardBubble& bubble);
    void AttachBubbleOnBoard(OnBoardBubble& bubble);
    /// Stores a new cell of `bubble` at `p`; the caller has tested the cell.
    BoardGrid_Cell* AddBubbleCell(OnBoardBubble& bubble, Engine::Vector2Int p);
    /// Takes the bubble off its cells and out of the bubble and kind lists; the roof list is left alone.
    void RemoveBubble(OnBoardBubble& bubble);
    /// Empties one slot of the cell store and unlinks its cell from its row list.
    void RemoveBubblCell(int index);
    void RemoveBlock(Engine::Vector2Int p);
    void ResetState() { m_bubbleRemoveVersion = 0; }
    /// Frees the records that are no longer on the board. Called before a level is built, when no rule
    /// holds records of the last level any more.
    void ReleaseRemovedBubbles();
    /// A point as the logs write it: "(x, y)".
    static std::string PointToString(Engine::Vector2Int p);
    /// The label of the debug view: "Top:{0}, Bottom:{1}".
    std::string GetDebugLabel() const;

    /// Records currently owned by the board, on it or not.
    int ownedRecordCount() const { return static_cast<int>(m_records.size()); }

    Engine::Transform* m_bubbleContainerTransform = nullptr;
    Engine::Transform* m_effectContainerTransform = nullptr;
    Engine::Transform* m_boardTransform = nullptr;
    Engine::Transform* m_boardTopTransform = nullptr;
    Engine::Rigidbody2D* m_rootRigidbody = nullptr;
    BubbleList m_bubbles;
    /// The roof: bubbles held by the top of the board, kept by the board manager.
    BubbleList m_nailedBubbles;
    /// The bubbles of m_bubbles that carry a stage-switch tag, in the same order: the stage switches walk
    /// these rather than the whole board.
    BubbleList m_stageBubbles;
    float m_cellRadius = 0.0f;
    float m_cellSize = 0.0f;
    float m_rowHeight = 0.0f;
    int32_t m_topRowY = kInvalidRowY;
    int32_t m_bottomRowY = kInvalidRowY;
    HexGrid m_hexGrid{1.0f};
    BoardRingBuffer<BoardGrid_Cell> m_ringBuffer;
    std::array<BubbleList, BubbleKind::LastIndex + 1> m_bubbleKindList;
    int32_t m_bubbleRemoveVersion = 0;
    BubbleSystem* m_bubbleSystem = nullptr;

protected:
    void Start() override;

private:
    enum class Placement { Free, Taken, Outside, BeyondRows };
    /// Whether every cell of the pattern at `anchor` can be taken: inside the store's columns, within the
    /// rows the store holds together with the board's rows, and free.
    Placement TestPlacement(Engine::Vector2Int anchor, BubblePattern::Type pattern, int rotation) const;
    /// True when the cells can be taken; logs the refusal otherwise.
    bool CanPlace(Engine::Vector2Int anchor, BubblePattern::Type pattern, int rotation) const;
    bool IsInStore(Engine::Vector2Int p) const;
    void ReleaseCell(BoardGrid_Cell* cell);
    void ShrinkRows();

    /// The cells the board gives its bubbles, cut from arrays it keeps; a cell given back is the next one out.
    class CellPool {
    public:
        BoardGrid_Cell* Get();
        /// Takes back a cell no bubble, slot or row holds any more.
        void Release(BoardGrid_Cell* cell);

    private:
        static constexpr size_t kFirstChunk = 16;
        static constexpr size_t kLargestChunk = 1024;
        std::vector<std::unique_ptr<BoardGrid_Cell[]>> m_chunks;
        std::vector<BoardGrid_Cell*> m_free;
        size_t m_chunkSize = 0;
        size_t m_usedInChunk = 0;
    };

    std::vector<std::unique_ptr<OnBoardBubble>> m_records;
    CellPool m_cellPool;
};

// The cell look-ups the finder makes for every neighbour of every bubble it walks.

inline bool Board::IsInRowSpan(Engine::Vector2Int p) {
    const int half = sMaxBubbleInRowHalf;
    if (HexGridExtension::IsLongRow(p.y)) return p.x >= -half && p.x <= half;
    return p.x >= -half && p.x < half;
}

inline bool Board::IsValidOffsetPoint(Engine::Vector2Int p, bool includeTop) const {
    if (includeTop && p.y > m_topRowY) return false;
    return IsInRowSpan(p);
}

inline bool Board::IsInStore(Engine::Vector2Int p) const {
    return m_ringBuffer.height() > 0 && m_ringBuffer.IsValidOffsetPoint(p);
}

inline OnBoardBubble* Board::GetBubble(Engine::Vector2Int p) const {
    if (!IsInStore(p)) return nullptr;
    const BoardGrid_Cell* cell = m_ringBuffer.GetCellOfPoint(p);
    // A slot also stands for the rows a whole store height away; only the cell's own row counts.
    if (cell == nullptr || cell->Position() != p) return nullptr;
    return cell->bubble;
}

}  // namespace Morvu::BubbleGameNS
