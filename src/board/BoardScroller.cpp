/*
 * Works out where the board's lowest row should rest and moves the board transform there over
 * several frames. Start caches the game, board and transform, and Setup relies on them to compute
 * the targets. RequestFocusTargetView only arms a glide; TickFocusTargetView then picks its start,
 * target and duration, moves the board and disarms it through OnFocusingComplete on arrival.
 */
#include "board/BoardScroller.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/IBoardPresentation.h"
#include "board/IBubbleLevel.h"
#include "core/GameUtility.h"
#include "data/GameDataConfig.h"
#include "engine/core/Time.h"
#include "engine/kernel/Transform.h"
#include "board/Stage.h"

namespace Morvu::BubbleGameNS {

void BoardScroller::Start() {
    m_bubbleGame = IBubbleLevel::Current();
    if (m_bubbleGame != nullptr) m_board = m_bubbleGame->GetBoard();
    if (m_board != nullptr) m_boardTransform = m_board->m_boardTransform;
}

void BoardScroller::Setup() {
    float rows = kBottomWorldRow;
    if (GameUtility::IsPC()) {
        if (GameDataConfig* config = GameDataConfig::DefaultInstance(); config != nullptr && config->m_fileConfig) {
            const auto& list = config->m_fileConfig->rowToHeightList;
            // The configured height is looked up by the board's cells per row; without a matching
            // entry the default row count stays.
            const auto entry = std::find_if(list.begin(), list.end(),
                                            [](const GameFileConfig::RowToHeight& r) { return r.row == Board::sNumberCellInRow; });
            if (entry != list.end()) rows = static_cast<float>(entry->height);
        }
    }
    const Stage* stage = m_bubbleGame != nullptr ? m_bubbleGame->GetStage() : nullptr;
    m_zeroRowWorldPositionY = stage != nullptr ? stage->m_zeroRowWorldPositionY : 0.0f;
    const float rowHeight = m_board != nullptr ? m_board->m_rowHeight : 0.0f;
    // With the zero row at -4, a row height of 0.8 and 5 rows, the target is 0. A fractional row
    // count is rounded up to a whole row.
    m_bottomRowTargetPositionY = m_zeroRowWorldPositionY + std::ceil(rows) * rowHeight;
    const BubbleSystem* system = m_bubbleGame != nullptr ? m_bubbleGame->GetBubbleSystem() : nullptr;
    Engine::Bounds topBar;
    // Stage bounds without height count as unset, and the presentation is asked instead.
    if (stage != nullptr && stage->m_topBarWorldBounds.extents.y > 0.0f)
        topBar = stage->m_topBarWorldBounds;
    else if (system != nullptr)
        topBar = system->presentation().GetTopBarBounds();
    const float cellRadius = m_board != nullptr ? m_board->m_cellRadius : 0.0f;
    // A bar centred at 8 with extent 1 and a cell radius of 0.5 gives 8 - 1 - 0.5 - 0.4 = 6.1.
    m_topRowTargetPositionY = topBar.center.y - topBar.extents.y - cellRadius - kTopBarGap;
}

float BoardScroller::RowWorldY(int32_t row) const {
    if (m_board == nullptr) return 0.0f;
    return m_board->OffsetPointToWorldPosition({0, row}).y;
}

int32_t BoardScroller::LowestRow() const {
    if (m_board == nullptr) return 0;
    if (m_board->m_bottomRowY != Board::kInvalidRowY) return m_board->m_bottomRowY;
    const int32_t roof = m_bubbleGame != nullptr && m_bubbleGame->GetBoardManager() != nullptr
                             ? m_bubbleGame->GetBoardManager()->m_levelStartTopRow
                             : Board::kInvalidRowY;
    return roof != Board::kInvalidRowY ? roof : 0;
}

int32_t BoardScroller::TopRow() const {
    if (m_board == nullptr || m_board->m_topRowY == Board::kInvalidRowY) return LowestRow();
    return m_board->m_topRowY;
}

void BoardScroller::SetBoardRowToWorldRow(int32_t boardRow, int32_t worldRow) {
    if (m_boardTransform == nullptr || m_board == nullptr) return;
    // The result replaces the local position instead of adding to it. A row at y 2 with a goal of
    // 0 yields -2; repeating the call from there would read 0 and put the board back at 0.
    const float y = m_zeroRowWorldPositionY + m_board->m_rowHeight * static_cast<float>(worldRow) - RowWorldY(boardRow);
    m_boardTransform->setLocalPosition({0.0f, y, 0.0f});
}

float BoardScroller::GetBoardBottomPosition() const { return RowWorldY(LowestRow()); }

float BoardScroller::GetBoardBottomRowTargetPosition() const {
    const int32_t lowest = LowestRow();
    const int32_t top = TopRow();
    const float height = RowWorldY(top) - RowWorldY(lowest);
    // A board taller than the space between the targets rests on the bottom one. Otherwise its top
    // row is pinned: rows 0 to 3 at height 0.8 under a top target of 6.1 put the lowest row at
    // 3.7.
    if (height > m_topRowTargetPositionY - m_bottomRowTargetPositionY) return m_bottomRowTargetPositionY;
    const float rowHeight = m_board != nullptr ? m_board->m_rowHeight : 0.0f;
    return m_topRowTargetPositionY - rowHeight * static_cast<float>(static_cast<int64_t>(top) - lowest);
}

float BoardScroller::GetDistanceToBottomRow(int32_t boardRow) const { return m_bottomRowTargetPositionY - RowWorldY(boardRow); }

void BoardScroller::RequestFocusTargetView() {
    if (m_focusingTarget) return;
    if (std::abs(GetBoardBottomPosition() - GetBoardBottomRowTargetPosition()) < kArrived) return;
    m_focusingTarget = true;
}

float BoardScroller::GlideDuration(float distance) {
    // A distance of 3.5 gives 0.3 + 0.7 * 0.5 = 0.65 seconds; from 6 units on it is one second.
    return kMinDuration + kExtraDuration * std::clamp(std::max(distance - kShortGlide, 0.0f) / kSlowDistance, 0.0f, 1.0f);
}

void BoardScroller::TickFocusTargetView() {
    if (!m_focusingTarget || m_boardTransform == nullptr || m_board == nullptr) return;
    const float target = GetBoardBottomRowTargetPosition();
    const float current = GetBoardBottomPosition();
    const float now = Engine::Time::time();
    // Begins a new glide from the current position on the first tick or when the goal changes
    // midway, so the board doesn't jump. The row is compared too, because a tall board keeps the
    // same target height when its lowest row changes.
    if (m_targetPosition == kNoTarget || target != m_targetPosition || m_board->m_bottomRowY != m_targetRow) {
        m_targetRow = m_board->m_bottomRowY;
        m_startPosition = current;
        m_targetPosition = target;
        m_scrollTimeStart = now;
        m_timeDuration = GlideDuration(std::abs(target - current));
    }
    // The duration is at least kMinDuration once a glide has been set up, so the division is never
    // by zero.
    const float t = std::clamp((now - m_scrollTimeStart) / m_timeDuration, 0.0f, 1.0f);
    // Fast at first and slowing towards the end: half the time covers 0.75 of the way.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float y = m_startPosition + (m_targetPosition - m_startPosition) * eased;
    Engine::Vector3 position = m_boardTransform->position();
    // y is the wanted height of the lowest row, not of the transform, so only the difference is
    // applied.
    position.y += y - current;
    m_boardTransform->setPosition(position);
    if (std::abs(y - target) < kArrived) OnFocusingComplete();
}

void BoardScroller::OnFocusingComplete() {
    // Forces the next glide to take a new start time; otherwise one with the same target and row
    // would count as already elapsed and jump to its end.
    m_targetPosition = kNoTarget;
    m_focusingTarget = false;
}

void BoardScroller::ResetState() {
    m_focusingTarget = false;
    m_targetPosition = kNoTarget;
    m_targetRow = Board::kInvalidRowY;
}

}  // namespace Morvu::BubbleGameNS
