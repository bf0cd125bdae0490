#include "play/CollectAttachedBubbleController.h"

#include <algorithm>

#include "board/OnBoardBubble.h"
#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {

void CollectAttachedBubbleController::RemoveAttachedBubble(OnBoardBubble& bubble) {
    Engine::Component* view = bubble.attachedBubbleView;
    bubble.attachedBubbleView = nullptr;
    if (view == nullptr) return;
    std::erase(m_attachedBubbleViewList, view);
    Engine::Destroy(view->gameObject());
}

void CollectAttachedBubbleController::CollectAttachedBubble(OnBoardBubble& bubble) {
    ++m_collectItemCount;
    RemoveAttachedBubble(bubble);
}

void CollectAttachedBubbleController::ResetState() {
    m_attachableBubbleViewTemplate = nullptr;
    m_collectItemCount = 0;
}

}  // namespace Morvu::BubbleGameNS
