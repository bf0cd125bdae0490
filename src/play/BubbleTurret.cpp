#include "play/BubbleTurret.h"

#include "play/ShootBubbleQueue.h"

namespace Morvu::BubbleGameNS {

int BubbleTurret::GetBubbleCount() const {
    if (m_shootBubbleQueue == nullptr) return 0;
    return m_shootBubbleQueue->GetPlayerBubbleCount();
}

void BubbleTurret::RewardPlayerWithBubble(int count) {
    if (m_shootBubbleQueue != nullptr) m_shootBubbleQueue->AddPlayerColorBubble(count);
}

void BubbleTurret::PunishPlayerWithBubble(int count) {
    if (m_shootBubbleQueue != nullptr) m_shootBubbleQueue->DecreasePlayerBubble(count);
}

}  // namespace Morvu::BubbleGameNS
