#include "play/BubbleTurret.h"

#include "board/BubbleDef.h"
#include "board/SwitchBubbleController.h"
#include "engine/kernel/Transform.h"
#include "play/BubbleGame.h"
#include "board/ShootBubbleQueue.h"

namespace Morvu::BubbleGameNS {

Engine::Vector3 BubbleTurret::GetSlotPosition(int) const { return transform().position(); }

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

void BubbleTurret::UpdateSwitchBubbleState(const BubbleDef& loaded, bool forceSetColor, bool instant) {
    if (!m_switchBubbleControllerLookedUp) {
        BubbleGame* game = BubbleGame::Instance();
        if (game == nullptr || game->m_bubbleSystem == nullptr) return;
        m_switchBubbleController = game->m_bubbleSystem->GetBubbleController<BubbleSystem::SwitchBubbleController>();
        m_switchBubbleControllerLookedUp = true;
    }
    BubbleSystem::SwitchBubbleController* switches = m_switchBubbleController;
    if (switches == nullptr || !switches->HasBubble()) return;
    const bool hasColor = loaded.color != BubbleDef::kNoColorIndex;
    if (hasColor && switches->PeekIsOff()) {
        switches->SwithOn();
    } else if (!hasColor && !switches->PeekIsOff()) {
        switches->SwitchOff();
    }
    if (hasColor && (loaded.color != switches->PeekColor() || forceSetColor)) switches->ChangeColor(loaded.color, instant);
}

}  // namespace Morvu::BubbleGameNS
