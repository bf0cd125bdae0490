#include "board/CuttleFishEffect.h"

#include "board/IBoardPresentation.h"

#include "board/BoardManager.h"
#include "board/BubbleCuttleFishController.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "board/BubbleView.h"
#include "board/CuttleFishViewState.h"
#include "board/IBubbleViewFactory.h"

namespace Morvu::BubbleGameNS {

void CuttleFishEffect::InjectInkToBubble(OnBoardBubble* source, OnBoardBubble* target) {
    BubbleSystem* system = m_controller != nullptr ? m_controller->m_bubbleSystem : nullptr;
    if (source != nullptr) {
        if (source->bubbleView != nullptr) transform().setPosition(source->bubbleView->transform().position());
        if (source->cuttleFishState != nullptr) source->cuttleFishState->isInController = false;
        if (system != nullptr) system->m_boardManager->RemoveCuttleFish(*source, true, true, true);
    }
    if (target == nullptr || target->isMarkedTobeRemoved) {
        StartRoutine(NoTargetCo());
        return;
    }
    target->cuttleFishState = std::make_unique<CuttleFishViewState>();
    target->cuttleFishState->isInController = true;
    StartRoutine(InjectCo(target));
}

Engine::Routine CuttleFishEffect::InjectCo(OnBoardBubble* target) {
    const Engine::Vector3 from = transform().position();
    for (float elapsed = 0.0f; elapsed < kFlightTime;) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        if (target->bubbleView == nullptr) break;
        const Engine::Vector3 to = target->bubbleView->transform().position();
        transform().setPosition(Engine::Vector3::Lerp(from, to, elapsed / kFlightTime));
    }
    if (target->isMarkedTobeRemoved || !target->isOnBoard() || target->bubbleView == nullptr) {
        // A target that left the board without being removed keeps no reservation.
        if (!target->isMarkedTobeRemoved && m_controller != nullptr)
            m_controller->m_bubbleSystem->m_boardManager->RemoveCuttleFish(*target, true, true, true);
        co_await NoTargetCo();
        co_return;
    }
    PutInk(*target);
    BubbleSystem* system = m_controller != nullptr ? m_controller->m_bubbleSystem : nullptr;
    if (system != nullptr)
        system->presentation().PlayInkSplashWorld(target->bubbleView->transform().position());
    Complete();
}

void CuttleFishEffect::PutInk(OnBoardBubble& target) {
    CuttleFishViewState& state = *target.cuttleFishState;
    state.isInController = false;
    if (m_controller == nullptr || state.inkViewHolder != nullptr) return;
    IBubbleViewFactory& factory = m_controller->m_bubbleSystem->viewFactory();
    state.inkViewHolder = factory.GetBubbleSpriteRenderer(&target.bubbleView->transform());
    state.inkViewHolder->spriteRenderer->setSprite(factory.GetCuttleFishInkSprite());
    state.inkViewHolder->spriteRenderer->setSortingOrder(target.bubbleView->m_cuttleFishInkViewOrder);
    state.inkViewHolder->transform->setLocalPosition({0, 0, 0});
}

Engine::Routine CuttleFishEffect::NoTargetCo() {
    co_await Engine::WaitForSecondsRealtime(kNoTargetTime);
    Complete();
}

void CuttleFishEffect::Complete() {
    if (m_controller != nullptr) m_controller->OnInjectComplete(this);
    m_controller = nullptr;
    Engine::Destroy(gameObject());
}

}  // namespace Morvu::BubbleGameNS
