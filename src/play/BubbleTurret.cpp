#include "play/BubbleTurret.h"

#include "play/ShootBubbleQueue.h"

namespace Morvu::BubbleGameNS {

int BubbleTurret::GetBubbleCount() const {
    if (m_shootBubbleQueue == nullptr) return 0;
    return static_cast<int>(m_shootBubbleQueue->m_playerBubbleList.size()) + m_shootBubbleQueue->m_virtualPlayerBubbleCount;
}

}  // namespace Morvu::BubbleGameNS
