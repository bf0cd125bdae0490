#include "play/InGameCollectionStatistic.h"

namespace Morvu::BubbleGameNS {

void InGameCollectionStatistic::CollectOnBoardBubble(const BubbleDef& bubbleDef) {
    const auto index = static_cast<size_t>(bubbleDef.kindType);
    if (index < m_collectedOnboardBubbles.size()) ++m_collectedOnboardBubbles[index];
}

int32_t InGameCollectionStatistic::GetCollectedOnboardBubbleCount(BubbleKind::Type type) const {
    const auto index = static_cast<size_t>(type);
    return index < m_collectedOnboardBubbles.size() ? m_collectedOnboardBubbles[index] : 0;
}

}  // namespace Morvu::BubbleGameNS
