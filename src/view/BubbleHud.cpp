#include "view/BubbleHud.h"

#include "view/TopBarUI.h"

namespace Morvu::BubbleGameNS {

UIScoreProgressBar* BubbleHud::GetStarProgressBar() const {
    return m_topUI != nullptr ? m_topUI->m_scoreProgressbar : nullptr;
}

Engine::Bounds BubbleHud::GetTopbarBounds() const { return m_topUI != nullptr ? m_topUI->GetBounds() : Engine::Bounds{}; }

}  // namespace Morvu::BubbleGameNS
