/*
 * Walks the hex board to find connected colours, bubbles cut off from the roof, landing cells and
 * bubbles along a line. Visited bubbles are stamped with a number that is new for each search, so
 * old stamps need no clearing. FlushBubbles must run before GetNotFlushBubbles, which only reads
 * the stamps it left. The flood fills share one static queue and leave it empty for the next
 * search.
 */
#include "board/BubbleFinder.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/IBubbleLevel.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;

void BubbleFinder::Start() {
    m_bubbleGame = IBubbleLevel::Current();
    if (m_bubbleGame == nullptr) return;
    m_boardManager = m_bubbleGame->GetBoardManager();
    m_board = m_bubbleGame->GetBoard();
}

void BubbleFinder::FindMatchColor(OnBoardBubble& startBubble, std::vector<OnBoardBubble*>& matchList,
                                  int32_t version) const {
    // The start is taken without any colour test and stamped at once, so the expansion cannot add
    // it again. With its distance set to 0 by the caller, its matching neighbours get 1.
    const uint8_t color = startBubble.def.color;
    startBubble.searchVersion = version;
    matchList.push_back(&startBubble);
    s_queue.Enqueue(&startBubble);
    ExpandColor(color, matchList, version, [](const OnBoardBubble&) { return true; });
}

void BubbleFinder::FlushBubbles() {
    ++m_flushVisitedId;
    for (OnBoardBubble* roof : m_board->m_nailedBubbles)
        if (!roof->isMarkedTobeRemoved && !roof->wasHit) s_queue.Enqueue(roof);
    while (!s_queue.Empty()) {
        OnBoardBubble* bubble = s_queue.Dequeue();
        // Stamps are set on leaving the queue, so a bubble with several neighbours can be queued
        // more than once; later copies are dropped here.
        if (bubble->flushVisitedId == m_flushVisitedId) continue;
        bubble->flushVisitedId = m_flushVisitedId;
        const Vector2Int anchor = bubble->pos();
        for (const Vector2Int offset :
             HexGrid::GetNeighbourOffsetPoints(anchor, bubble->def.patternType, bubble->def.rotation)) {
            const Vector2Int point = anchor + offset;
            if (!m_board->IsValidOffsetPoint(point, true)) continue;
            OnBoardBubble* next = m_board->GetBubble(point);
            if (next != nullptr && !next->isMarkedTobeRemoved && next->flushVisitedId != m_flushVisitedId)
                s_queue.Enqueue(next);
        }
    }
    s_queue.Clear();
}

void BubbleFinder::GetNotFlushBubbles(std::vector<OnBoardBubble*>& list) const {
    for (OnBoardBubble* bubble : m_board->m_bubbles)
        if (!bubble->isMarkedTobeRemoved && bubble->flushVisitedId != m_flushVisitedId) list.push_back(bubble);
}

void BubbleFinder::FindWingPoint(std::vector<Vector2Int>& pointList, int rowBelow) {
    if (m_board->m_bubbles.Empty() || m_board->m_bottomRowY == Board::kInvalidRowY) {
        // A level that started empty has no roof row to land on.
        const int roofRow = m_boardManager->m_levelStartTopRow;
        if (roofRow == Board::kInvalidRowY) return;
        // A long row gives the 11 columns -5 to 5, a short one the 10 columns -5 to 4.
        const int lastColumn = HexGridExtension::IsLongRow(roofRow) ? 5 : 4;
        for (int x = -5; x <= lastColumn; ++x) pointList.push_back({x, roofRow});
        return;
    }
    const int32_t version = OnBoardBubble::NextVersion();
    // Keeps the walk within the rows the board holds when the caller asks for more.
    rowBelow = std::min(rowBelow, m_board->m_topRowY);
    for (int64_t row = m_board->m_bottomRowY; row <= rowBelow; ++row) {
        for (const BoardGrid_Cell* cell : m_board->m_ringBuffer.GetRow(static_cast<int>(row))) {
            OnBoardBubble* bubble = cell->bubble;
            // The stamp lets a bubble that turns up in several cells be handled once.
            if (bubble->searchVersion == version) continue;
            bubble->searchVersion = version;
            const Vector2Int anchor = bubble->pos();
            for (const Vector2Int offset :
                 HexGrid::GetNeighbourOffsetPoints(anchor, bubble->def.patternType, bubble->def.rotation)) {
                const Vector2Int point = anchor + offset;
                if (point.y > rowBelow || !m_board->IsValidOffsetPoint(point, true) || !m_board->IsCellEmpty(point))
                    continue;
                // One free cell often borders several bubbles. The linear search keeps the
                // first-found order.
                if (std::find(m_vector2IntSet.begin(), m_vector2IntSet.end(), point) == m_vector2IntSet.end())
                    m_vector2IntSet.push_back(point);
            }
        }
    }
    pointList.insert(pointList.end(), m_vector2IntSet.begin(), m_vector2IntSet.end());
    m_vector2IntSet.clear();
}

void BubbleFinder::FindLineCollidedBubble(Vector2Int startPos, int rotation, int rowTop, int rowBottom,
                                          std::vector<OnBoardBubble*>& list) const {
    // Brings any rotation into 0 to 5, negative ones too: -1 becomes 5 and 7 becomes 1.
    const Vector2Int step = HexGrid::MainDirections[static_cast<size_t>(((rotation % 6) + 6) % 6)];
    // In offset coordinates a diagonal step depends on whether the row is odd or even; in cube
    // coordinates it is the same everywhere.
    Vector2Int cube = HexGridExtension::OffsetPointToCubePoint(startPos);
    while (true) {
        // Stepping before the first test leaves the start cell out.
        cube = cube + step;
        const Vector2Int point = HexGridExtension::CubePointToOffsetPoint(cube);
        if (point.y > rowTop || point.y < rowBottom) break;
        // A line along a single row never fails the row test, so the board's edge is what ends it.
        if (!m_board->IsValidOffsetPoint(point, true)) break;
        OnBoardBubble* bubble = m_board->GetBubble(point);
        // Gaps and colourless bubbles are passed over without ending the line.
        if (bubble == nullptr || bubble->def.color == 0 || bubble->isMarkedTobeRemoved) continue;
        if (std::find(list.begin(), list.end(), bubble) == list.end()) list.push_back(bubble);
    }
}

}  // namespace Morvu::BubbleGameNS
