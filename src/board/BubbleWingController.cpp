#include "board/BubbleWingController.h"

#include "board/OnBoardBubble.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "view/BubbleFactory.h"
#include "view/BubbleResource.h"
#include "view/BubbleView.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::BubbleWingController::OnInit() {
    m_bubbleFactory = BubbleFactory::Instance();
    if (BubbleResource* resource = BubbleResource::Instance()) m_wingSprites = resource->m_wingSprites;
}

void BubbleSystem::BubbleWingController::CreateWing(OnBoardBubble& bubble) {
    if (m_bubbleFactory == nullptr) m_bubbleFactory = BubbleFactory::Instance();
    auto wing = std::make_unique<BubbleWing>();
    wing->bubble = &bubble;
    wing->m_wingController = this;
    if (m_bubbleFactory != nullptr && bubble.bubbleView != nullptr) {
        wing->m_renderHolder = m_bubbleFactory->GetBubbleSpriteRenderer(&bubble.bubbleView->transform());
        wing->m_renderHolder->transform->setLocalPosition({0, 0, 0});
        wing->m_renderHolder->transform->setLocalScale({1, 1, 1});
        wing->m_renderHolder->spriteRenderer->setSortingOrder(kWingSortingOrder);
    }
    wing->SetIdleFrame();
    bubble.wing = std::move(wing);
}

void BubbleSystem::BubbleWingController::OnFlyFinish(BubbleWing& wing) {
    wing.m_isFlying = false;
    if (wing.m_node.List() == &m_flyingWings) m_flyingWings.Remove(wing.m_node);
}

void BubbleSystem::BubbleWingController::RemoveWing(OnBoardBubble& bubble) {
    BubbleWing* wing = bubble.wing.get();
    if (wing == nullptr) return;
    if (wing->m_isFlying) OnFlyFinish(*wing);
    if (wing->m_sortingGroup != nullptr) {
        Engine::Destroy(wing->m_sortingGroup);
        wing->m_sortingGroup = nullptr;
    }
    if (wing->m_renderHolder != nullptr && m_bubbleFactory != nullptr)
        m_bubbleFactory->RecycleBubbleSpriteRenderer(std::move(wing->m_renderHolder));
    wing->bubble = nullptr;
    wing->m_wingController = nullptr;
    bubble.wing.reset();
}

}  // namespace Morvu::BubbleGameNS
