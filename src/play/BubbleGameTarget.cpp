/*
 * Holds the level's goal and measures progress towards it. A setter stores the goal's type, count
 * and bubble, then looks up its display entry in the scene's target data. Progress is read on
 * demand, from the board for colour clearing and from the collection statistic for the other
 * goals. Completion is latched, so ResetState has to run before a finished target can track a new
 * goal.
 */
#include "play/BubbleGameTarget.h"

#include <algorithm>

#include "board/Board.h"
#include "play/InGameCollectionStatistic.h"

namespace Morvu::BubbleGameNS {

// Returns the first match as a pointer into targetDefs, so it is valid only while that list stays
// unchanged. A Collect goal must also match on gemType; ClearBubble and None get null even if an
// entry has their type.
const BubbleGameTargetData::TargetDef* BubbleGameTargetData::GetTargetDef(const BubbleGame::BubbleGameTarget& target) const {
    for (const TargetDef& def : targetDefs) {
        if (def.targetType != target.m_targetType) continue;
        if (target.m_targetType == BubbleGameTargetType::ClearAllColorBubble) return &def;
        if (target.m_targetType == BubbleGameTargetType::Collect && target.m_targetBubbleDef.has_value() &&
            def.gemType == target.m_targetBubbleDef->gemType)
            return &def;
    }
    return nullptr;
}

// Must run after the type and bubble are set, because the lookup reads both.
void BubbleGame::BubbleGameTarget::OnSetupTarget() {
    const BubbleGameTargetData* data = m_bubbleGame != nullptr ? m_bubbleGame->GameTargetData() : nullptr;
    m_targetDef = data != nullptr ? data->GetTargetDef(*this) : nullptr;
}

// A missing board counts as 0, the same as an empty one.
int32_t BubbleGame::BubbleGameTarget::CountOnBoard(BubbleKind::Type type) const {
    Board* board = m_bubbleGame != nullptr ? m_bubbleGame->m_board() : nullptr;
    return board != nullptr ? board->GetKind(type).Count() : 0;
}

void BubbleGame::BubbleGameTarget::SetCollectTarget(int32_t targetGemCount, const BubbleDef& targetBubbleDef) {
    m_targetType = BubbleGameTargetType::Collect;
    m_targetCount = targetGemCount;
    m_targetBubbleDef = targetBubbleDef;
    OnSetupTarget();
}

void BubbleGame::BubbleGameTarget::SetClearAllColorBubbleTarget() {
    m_targetType = BubbleGameTargetType::ClearAllColorBubble;
    m_targetCount = 0;
    m_targetBubbleDef.reset();
    OnSetupTarget();
}

void BubbleGame::BubbleGameTarget::SetClearBubble(const BubbleDef& bubbleDef, int32_t count) {
    m_targetType = BubbleGameTargetType::ClearBubble;
    m_targetBubbleDef = bubbleDef;
    m_targetCount = count;
    OnSetupTarget();
}

void BubbleGame::BubbleGameTarget::UpdateTargetCount() {
    switch (m_targetType) {
        case BubbleGameTargetType::ClearBubble: {
            if (!m_targetBubbleDef.has_value()) return;
            int32_t count = CountOnBoard(m_targetBubbleDef->kindType);
            if (count >= m_targetCount) return;
            if (count == 0) {
                // Nothing of the kind is left to clear: the goal falls back to the colour bubbles.
                BubbleDef color;
                color.kindType = BubbleKind::Type::Color;
                m_targetBubbleDef = color;
                count = CountOnBoard(BubbleKind::Type::Color);
            }
            m_targetCount = count;
            return;
        }
        case BubbleGameTargetType::ClearAllColorBubble:
            // Follows the live board count, so it can rise as well as fall, unlike the ClearBubble
            // count above.
            m_targetCount = GetTargetCurrentCount();
            return;
        default:
            return;
    }
}

int32_t BubbleGame::BubbleGameTarget::GetTargetCurrentCount() const {
    switch (m_targetType) {
        case BubbleGameTargetType::ClearAllColorBubble:
            return CountOnBoard(BubbleKind::Type::Color);
        case BubbleGameTargetType::Collect:
        case BubbleGameTargetType::ClearBubble: {
            const InGameCollectionStatistic* statistic =
                m_bubbleGame != nullptr ? m_bubbleGame->m_inGameCollectionStatistic.get() : nullptr;
            if (statistic == nullptr || !m_targetBubbleDef.has_value()) return 0;
            // Capped at the goal: with a target of 5 and 7 collected, this gives 5. The tally is
            // looked up by kindType, whereas the display entry is matched by gemType.
            return std::min(statistic->GetCollectedOnboardBubbleCount(m_targetBubbleDef->kindType), m_targetCount);
        }
        default:
            return 0;
    }
}

void BubbleGame::BubbleGameTarget::CheckTargetCompleted() {
    if (m_isTargetCompleted) return;
    switch (m_targetType) {
        case BubbleGameTargetType::None:
            return;
        case BubbleGameTargetType::ClearAllColorBubble:
            // This goal counts down, so zero means done; the default case counts up to
            // m_targetCount, and a target of 0 completes at once.
            m_isTargetCompleted = GetTargetCurrentCount() == 0;
            return;
        default:
            m_isTargetCompleted = GetTargetCurrentCount() >= m_targetCount;
            return;
    }
}

void BubbleGame::BubbleGameTarget::TriggerTargetChanged() {
    // Listeners receive whether the level has started, false when there is no game. A game that is
    // set must already have its context.
    m_onTargetChangedEvent.Invoke(m_bubbleGame != nullptr && m_bubbleGame->m_gameContext->gameIsStarted);
}

void BubbleGame::BubbleGameTarget::ResetState() {
    m_targetBubbleDef.reset();
    m_isTargetCompleted = false;
    m_targetType = BubbleGameTargetType::None;
    m_targetCount = 0;
}

}  // namespace Morvu::BubbleGameNS
