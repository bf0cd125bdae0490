#include "view/BubbleHud.h"

#include "engine/kernel/Transform.h"
#include "engine/tween/Tweens.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "view/TopBarUI.h"

namespace Morvu::BubbleGameNS {

UIScoreProgressBar* BubbleHud::GetStarProgressBar() const {
    return m_topUI != nullptr ? m_topUI->m_scoreProgressbar : nullptr;
}

Engine::Bounds BubbleHud::GetTopbarBounds() const { return m_topUI != nullptr ? m_topUI->GetBounds() : Engine::Bounds{}; }

bool BubbleHud::IsTopBarInTightMode() const { return m_topUI != nullptr && m_topUI->IsTight(); }

Engine::Vector3 BubbleHud::GetGemDropPoint() const {
    if (m_gemDropPoint != nullptr) return m_gemDropPoint->position();
    const Engine::Bounds bounds = GetTopbarBounds();
    return bounds.center;
}

void BubbleHud::UpdateTargetWithAnimation() {
    BubbleGame* game = BubbleGame::Instance();
    if (game == nullptr || game->m_gameTarget == nullptr) return;
    Engine::Tweens::Kill(&m_shownTargetCount);
    Engine::Tweens::ToInt([this] { return m_shownTargetCount; }, [this](int count) { m_shownTargetCount = count; },
                          game->m_gameTarget->GetTargetCurrentCount(), kTargetCountDuration, &m_shownTargetCount)
        .SetLink(*this);
}

}  // namespace Morvu::BubbleGameNS
