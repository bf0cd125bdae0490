#include "board/BlackHoleController.h"

#include "board/OnBoardBubble.h"
#include "core/ListPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "view/BlackHoleBubbleView.h"

namespace Morvu::BubbleGameNS {

namespace {

/// The main renderer of the bubble's black-hole view, or null.
Engine::SpriteRenderer* HoleRenderer(const OnBoardBubble& bubble) {
    auto* view = dynamic_cast<BlackHoleBubbleView*>(bubble.bubbleView);
    return view != nullptr ? view->m_renderer : nullptr;
}

}  // namespace

void BubbleSystem::BlackHoleController::ChangeBubbleState(std::vector<OnBoardBubble*>* bubbles) {
    m_bubbleSystem->StartRoutine(SwitchStateCo(bubbles));
}

Engine::Routine BubbleSystem::BlackHoleController::SwitchStateCo(std::vector<OnBoardBubble*>* bubbles) {
    for (OnBoardBubble* bubble : *bubbles) {
        if (bubble == nullptr || bubble->isMarkedTobeRemoved) continue;
        if (dynamic_cast<BlackHoleBubbleView*>(bubble->bubbleView) == nullptr) continue;
        if (Engine::SpriteRenderer* renderer = HoleRenderer(*bubble))
            Engine::Tweens::Scale(renderer->transform(), kShrunkScale, kShrinkDuration);
        bubble->def.blackHoleCloseState = !bubble->def.blackHoleCloseState;
    }
    co_await Engine::WaitForSeconds(kSwitchDelay);
    for (OnBoardBubble* bubble : *bubbles) {
        if (bubble == nullptr) continue;
        auto* view = dynamic_cast<BlackHoleBubbleView*>(bubble->bubbleView);
        if (view == nullptr) continue;
        Engine::SpriteRenderer* renderer = view->m_renderer;
        if (bubble->isMarkedTobeRemoved) {
            if (renderer != nullptr) {
                Engine::Tweens::Kill(&renderer->transform());
                renderer->transform().setLocalScale({1, 1, 1});
            }
            continue;
        }
        view->Construct();
        if (renderer != nullptr) Engine::Tweens::Scale(renderer->transform(), 1.0f, kGrowDuration);
    }
    ListPool<OnBoardBubble*>::Release(bubbles);
}

}  // namespace Morvu::BubbleGameNS
