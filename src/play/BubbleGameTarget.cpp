#include "play/BubbleGameTarget.h"

#include <algorithm>

#include "board/Board.h"
#include "play/InGameCollectionStatistic.h"

namespace Morvu::BubbleGameNS {

void BubbleGame::BubbleGameTarget::SetCollectTarget(int32_t targetGemCount, const BubbleDef& targetBubbleDef) {
    m_targetType = BubbleGameTargetType::Collect;
    m_targetCount = targetGemCount;
    m_targetBubbleDef = targetBubbleDef;
}

void BubbleGame::BubbleGameTarget::SetClearAllColorBubbleTarget() {
    m_targetType = BubbleGameTargetType::ClearAllColorBubble;
    m_targetCount = 0;
    m_targetBubbleDef.reset();
}

int32_t BubbleGame::BubbleGameTarget::GetTargetCurrentCount() const {
    switch (m_targetType) {
        case BubbleGameTargetType::ClearAllColorBubble: {
            Board* board = m_bubbleGame->m_board();
            return board != nullptr ? board->GetKind(BubbleKind::Type::Color).Count() : 0;
        }
        case BubbleGameTargetType::Collect:
        case BubbleGameTargetType::ClearBubble: {
            const InGameCollectionStatistic* statistic = m_bubbleGame->m_inGameCollectionStatistic.get();
            if (statistic == nullptr || !m_targetBubbleDef.has_value()) return 0;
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
            m_isTargetCompleted = GetTargetCurrentCount() == 0;
            return;
        default:
            m_isTargetCompleted = GetTargetCurrentCount() >= m_targetCount;
            return;
    }
}

void BubbleGame::BubbleGameTarget::TriggerTargetChanged() {
    m_onTargetChangedEvent.Invoke(m_bubbleGame->m_gameContext->gameIsStarted);
}

void BubbleGame::BubbleGameTarget::ResetState() {
    m_targetBubbleDef.reset();
    m_isTargetCompleted = false;
    m_targetType = BubbleGameTargetType::None;
    m_targetCount = 0;
}

}  // namespace Morvu::BubbleGameNS
