/*
 * Moves a cuttlefish off its source bubble and flies ink to a target bubble. InjectInkToBubble
 * does the immediate part: it clears the source, reserves the target by giving it a fresh state
 * with isInController set, places the figure and starts the routine InjectCo. The routine waits,
 * chases the target frame by frame, and hands over to PutInk, which ends the reservation, and then
 * to Complete. The target can change during each wait, so CanReceiveInk is asked again after them.
 */
#include "board/CuttleFishEffect.h"

#include "board/BoardManager.h"
#include "board/BubbleCuttleFishController.h"
#include "board/BubbleView.h"
#include "board/CuttleFishViewState.h"
#include "board/IBoardPresentation.h"
#include "board/IBubbleViewFactory.h"
#include "board/OnBoardBubble.h"
#include "core/MathUtil.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2;
using Engine::Vector3;

// The copied pointers still lead to the template's transforms, so without remapping a copy would
// move the template's figure and ink. The controller is set afterwards through SetController.
void CuttleFishEffect::OnCloned(const Engine::CloneMap& map) {
    m_cuttleFishTransform = map.Remap(m_cuttleFishTransform);
    m_inkTransform = map.Remap(m_inkTransform);
    m_controller = nullptr;
}

BoardManager* CuttleFishEffect::boardManager() const {
    return m_controller != nullptr && m_controller->m_bubbleSystem != nullptr ? m_controller->m_bubbleSystem->m_boardManager
                                                                              : nullptr;
}

bool CuttleFishEffect::CanReceiveInk(const OnBoardBubble* target) {
    return target != nullptr && !target->isMarkedTobeRemoved && target->bubbleView != nullptr;
}

void CuttleFishEffect::InjectInkToBubble(OnBoardBubble* source, OnBoardBubble* target) {
    // Read before the effect's own transform is reset below, because without a source this is the
    // effect's own position.
    const Vector3 sourcePosition = source != nullptr ? source->viewWorldPosition() : transform().position();
    if (source != nullptr && source->cuttleFishState != nullptr) {
        source->cuttleFishState->isInController = false;
        if (BoardManager* manager = boardManager()) manager->RemoveCuttleFish(*source, true, true, true);
    }
    if (target != nullptr) {
        target->cuttleFishState = std::make_unique<CuttleFishViewState>();
        target->cuttleFishState->isInController = true;
    }
    transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    transform().setLocalScale({BubbleView::kScale, BubbleView::kScale, BubbleView::kScale});
    Engine::Transform& figure = m_cuttleFishTransform != nullptr ? *m_cuttleFishTransform : transform();
    // This is a world position, so it is set after the root's reset; moving the root later would
    // carry a child figure away from the source.
    figure.setPosition(sourcePosition);
    if (m_inkTransform != nullptr) {
        // The ink keeps its own offset from the figure: ink at local (0, 1) with the figure at
        // local (2, 3) starts at (2, 4). It stays hidden until InjectCo shows it.
        m_inkTransform->setLocalPosition(m_inkTransform->localPosition() + figure.localPosition());
        m_inkTransform->gameObject()->SetActive(false);
    }
    StartRoutine(InjectCo(target));
}

Engine::Routine CuttleFishEffect::InjectCo(OnBoardBubble* target) {
    co_await Engine::NextFrame();
    if (auto* clip = GetComponent<Engine::Animation>()) clip->Play();
    if (CanReceiveInk(target) && m_inkTransform != nullptr) m_inkTransform->gameObject()->SetActive(true);
    co_await Engine::WaitForSecondsRealtime(kLaunchWait);

    if (!CanReceiveInk(target)) {
        // With no flight to show, the effect lasts two waits, about 0.2 s, before it completes
        // without a splash.
        co_await Engine::WaitForSecondsRealtime(kLaunchWait);
        // A target left on the board without its view keeps no reservation it could never lose.
        if (target != nullptr && !target->isMarkedTobeRemoved && target->cuttleFishState != nullptr)
            if (BoardManager* manager = boardManager()) manager->RemoveCuttleFish(*target, true, true, true);
        Complete(false);
        co_return;
    }

    Engine::Transform& ink = m_inkTransform != nullptr ? *m_inkTransform : transform();
    // Speed starts at 12 bubble scales per second and grows by 20 × 12 = 240 each second, so after
    // 0.1 s of flight it is about 36.
    float speed = kInkSpeed * BubbleView::kScale;
    const float acceleration = kInkAcceleration * speed;
    while (CanReceiveInk(target)) {
        // The position is read anew each frame, so the ink follows a bubble that moves during the
        // flight.
        const Vector3 to = target->bubbleView->transform().position();
        const Vector3 from = ink.position();
        const Vector2 next = MathUtil::MoveTowards({from.x, from.y}, {to.x, to.y}, speed * Engine::Time::deltaTime());
        ink.setPosition({next.x, next.y, 0.0f});
        // A squared distance of 0.001 is about 0.032 units.
        if ((Vector2{to.x, to.y} - next).SqrMagnitude() < kArrivedSquared) break;
        speed += acceleration * Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitWhile([&ink] { return Engine::Tweens::IsTweening(&ink); });

    // The target cannot be null here, as the early return above took that case. A target that lost
    // its view still goes to PutInk, which drops its reservation.
    if (!target->isMarkedTobeRemoved && target->cuttleFishState != nullptr) PutInk(*target);
    Complete(true);
}

void CuttleFishEffect::PutInk(OnBoardBubble& target) {
    BoardManager* manager = boardManager();
    if (target.bubbleView == nullptr) {
        if (manager != nullptr) manager->RemoveCuttleFish(target, true, true, true);
        return;
    }
    CuttleFishViewState& state = *target.cuttleFishState;
    if (m_controller == nullptr) return;
    IBubbleViewFactory& factory = m_controller->m_bubbleSystem->viewFactory();
    if (state.inkViewHolder != nullptr) factory.RecycleBubbleSpriteRenderer(std::move(state.inkViewHolder));
    state.inkViewHolder = factory.GetBubbleSpriteRenderer(&target.bubbleView->transform());
    // Cleared before the holder is checked, so the reservation ends even when the factory gives no
    // renderer.
    state.isInController = false;
    if (state.inkViewHolder == nullptr) return;
    state.inkViewHolder->spriteRenderer->setSortingOrder(target.bubbleView->m_cuttleFishInkViewOrder);
    state.inkViewHolder->spriteRenderer->setSprite(factory.GetCuttleFishInkSprite());
    state.inkViewHolder->transform->setLocalPosition({0, 0, 0});
}

void CuttleFishEffect::Complete(bool splash) {
    BubbleSystem::BubbleCuttleFishController* controller = m_controller;
    // Cleared before the callback, so the effect no longer refers to the controller once it has
    // reported.
    m_controller = nullptr;
    if (controller != nullptr) {
        controller->OnInjectComplete(this);
        const Engine::Transform& ink = m_inkTransform != nullptr ? *m_inkTransform : transform();
        if (splash && controller->m_bubbleSystem != nullptr)
            controller->m_bubbleSystem->presentation().PlayInkSplashWorld(ink.position());
    }
    Engine::Destroy(gameObject());
}

}  // namespace Morvu::BubbleGameNS
