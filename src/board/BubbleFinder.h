#pragma once
// The board searches the rules are made of.
#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "board/BubblePattern.h"
#include "board/HexGrid.h"
#include "board/OnBoardBubble.h"
#include "core/ListPool.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class BoardManager;
class IBubbleLevel;

/// Neighbour, same-colour flood-fill, roof-connectivity, wing-point and straight-line searches over the board.
/// Searches stamp the records they visit instead of keeping visited sets and share one work queue, so they
/// allocate nothing once warmed up; they must not nest.
class BubbleFinder : public Engine::Component {
public:
    /// The shared work queue of the flood fill and the flush: appended at the back, read from `m_head`.
    class BubbleQueue {
    public:
        BubbleQueue() { m_items.reserve(128); }
        bool Empty() const { return m_head == m_items.size(); }
        void Enqueue(OnBoardBubble* bubble) { m_items.push_back(bubble); }
        OnBoardBubble* Dequeue() { return m_items[m_head++]; }
        /// Empties the queue, keeping its storage.
        void Clear() {
            m_items.clear();
            m_head = 0;
        }

    private:
        std::vector<OnBoardBubble*> m_items;
        size_t m_head = 0;
    };

    /// Whether the bubble shows `color` as its colour or its extra pigment.
    static bool IsColorMatch(const OnBoardBubble& bubble, uint8_t color) {
        return color == bubble.def.color || color == bubble.def.extraPigment;
    }

    /// Appends the records around a bubble of `pattern` anchored at `startPoint`, in neighbour-table order:
    /// cells outside the board, empty cells, removed records, records already stamped with `searchVersion`
    /// and records `choose` rejects are left out; every record taken is stamped.
    template <typename Choose>
    void GetNeighbourBubbles(Engine::Vector2Int startPoint, BubblePattern::Type pattern, int rotation,
                             std::vector<OnBoardBubble*>& matchList, int32_t searchVersion, Choose&& choose) const;
    void GetNeighbourBubbles(Engine::Vector2Int startPoint, BubblePattern::Type pattern, int rotation,
                             std::vector<OnBoardBubble*>& matchList, int32_t searchVersion) const {
        GetNeighbourBubbles(startPoint, pattern, rotation, matchList, searchVersion,
                            [](const OnBoardBubble&) { return true; });
    }
    /// The neighbours of a board bubble by its own pattern and rotation.
    void GetNeighbourBubbles(const OnBoardBubble& bubble, std::vector<OnBoardBubble*>& matchList,
                             int32_t searchVersion) const {
        GetNeighbourBubbles(bubble.pos(), bubble.def.patternType, bubble.def.rotation, matchList, searchVersion);
    }

    /// Flood fill of the start bubble's colour from the start bubble: the start first, then the connected
    /// bubbles of its colour (as colour or extra pigment) in breadth-first order, each with its
    /// `distanceFromSource` one more than the bubble it was reached from. The caller sets the start's distance.
    void FindMatchColor(OnBoardBubble& startBubble, std::vector<OnBoardBubble*>& matchList, int32_t version) const;
    /// Flood fill of `targetColor` from the cell `startPoint` (which itself is not taken): its neighbours of that
    /// colour at distance 1, then outward. `choose` further limits the bubbles taken.
    template <typename Choose>
    void FindMatchColor(Engine::Vector2Int startPoint, uint8_t targetColor, std::vector<OnBoardBubble*>& matchList,
                        Choose&& choose) const;
    void FindMatchColor(Engine::Vector2Int startPoint, uint8_t targetColor,
                        std::vector<OnBoardBubble*>& matchList) const {
        FindMatchColor(startPoint, targetColor, matchList, [](const OnBoardBubble&) { return true; });
    }

    /// Marks every record held by the roof with a new flush number.
    void FlushBubbles();
    /// Appends, in board-list order, every record on the board that the last flush did not reach.
    void GetNotFlushBubbles(std::vector<OnBoardBubble*>& list) const;
    /// Appends the free cells next to bubbles, up to row `rowBelow`, where winged bubbles may land; the roof
    /// row's middle cells on an empty board.
    void FindWingPoint(std::vector<Engine::Vector2Int>& pointList, int rowBelow);
    /// Appends the coloured records met walking from `startPos` along main direction `rotation` (mod 6) while
    /// the row lies between `rowBottom` and `rowTop`, up to the board's edge.
    void FindLineCollidedBubble(Engine::Vector2Int startPos, int rotation, int rowTop, int rowBottom,
                                std::vector<OnBoardBubble*>& list) const;

    int32_t m_flushVisitedId = 0;
    static inline BubbleQueue s_queue;
    IBubbleLevel* m_bubbleGame = nullptr;
    /// Scratch set of the wing-point search, in first-found order; empty between calls.
    std::vector<Engine::Vector2Int> m_vector2IntSet;
    /// The board searched; taken from the level controller when the component starts.
    Board* m_board = nullptr;
    BoardManager* m_boardManager = nullptr;

protected:
    void Start() override;

private:
    /// The colour flood fill's breadth-first expansion of the queue for `color`.
    template <typename Choose>
    void ExpandColor(uint8_t color, std::vector<OnBoardBubble*>& matchList, int32_t version, Choose&& choose) const;
};

template <typename Choose>
void BubbleFinder::GetNeighbourBubbles(Engine::Vector2Int startPoint, BubblePattern::Type pattern, int rotation,
                                       std::vector<OnBoardBubble*>& matchList, int32_t searchVersion,
                                       Choose&& choose) const {
    for (const Engine::Vector2Int offset : HexGrid::GetNeighbourOffsetPoints(startPoint, pattern, rotation)) {
        const Engine::Vector2Int point = startPoint + offset;
        if (!m_board->IsValidOffsetPoint(point, true)) continue;
        OnBoardBubble* bubble = m_board->GetBubble(point);
        if (bubble == nullptr || bubble->isMarkedTobeRemoved || bubble->searchVersion == searchVersion) continue;
        if (!choose(*bubble)) continue;
        bubble->searchVersion = searchVersion;
        matchList.push_back(bubble);
    }
}

template <typename Choose>
void BubbleFinder::ExpandColor(uint8_t color, std::vector<OnBoardBubble*>& matchList, int32_t version,
                               Choose&& choose) const {
    while (!s_queue.Empty()) {
        OnBoardBubble* from = s_queue.Dequeue();
        const Engine::Vector2Int anchor = from->pos();
        for (const Engine::Vector2Int offset : HexGrid::s_oneCell_offsetNeighbors[anchor.y & 1]) {
            OnBoardBubble* next = m_board->GetBubble(anchor + offset);
            if (next == nullptr || next->searchVersion == version) continue;
            next->searchVersion = version;
            if (next->def.color == 0 || next->IsColorBlocked()) continue;
            if (!IsColorMatch(*next, color)) continue;
            if (!choose(*next)) continue;
            s_queue.Enqueue(next);
            matchList.push_back(next);
            next->distanceFromSource = from->distanceFromSource + 1;
        }
    }
    s_queue.Clear();
}

template <typename Choose>
void BubbleFinder::FindMatchColor(Engine::Vector2Int startPoint, uint8_t targetColor,
                                  std::vector<OnBoardBubble*>& matchList, Choose&& choose) const {
    const int32_t version = OnBoardBubble::NextVersion();
    std::vector<OnBoardBubble*>* ring = ListPool<OnBoardBubble*>::Get();
    GetNeighbourBubbles(startPoint, BubblePattern::Type::One, 0, *ring, version, [&](const OnBoardBubble& bubble) {
        return !bubble.IsColorBlocked() && choose(bubble) && IsColorMatch(bubble, targetColor);
    });
    for (OnBoardBubble* bubble : *ring) {
        s_queue.Enqueue(bubble);
        matchList.push_back(bubble);
        bubble->distanceFromSource = 1;
        bubble->searchVersion = version;
    }
    ExpandColor(targetColor, matchList, version, choose);
    ListPool<OnBoardBubble*>::Release(ring);
}

}  // namespace Morvu::BubbleGameNS
