/*
 * Flips a list of black holes between open and closed in one routine. A first pass shrinks the
 * pictures and flips the states; after a pause, a second pass rebuilds the views and grows them
 * back. The routine holds the pooled list until its last line returns it.
 */
#include "board/BlackHoleController.h"

#include "board/OnBoardBubble.h"
#include "core/ListPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "board/BubbleView.h"
#include "engine/kernel/Transform.h"

namespace Morvu::BubbleGameNS {

namespace {

/// The picture of the bubble's black-hole view, or null.
Engine::Transform* HolePicture(const OnBoardBubble& bubble) {
    return bubble.bubbleView != nullptr ? bubble.bubbleView->AnimatedPart() : nullptr;
}

}  // namespace

void BubbleSystem::BlackHoleController::ChangeBubbleState(std::vector<OnBoardBubble*>* bubbles) {
    m_bubbleSystem->StartRoutine(SwitchStateCo(bubbles));
}

Engine::Routine BubbleSystem::BlackHoleController::SwitchStateCo(std::vector<OnBoardBubble*>* bubbles) {
    for (OnBoardBubble* bubble : *bubbles) {
        if (bubble == nullptr || bubble->isMarkedTobeRemoved) continue;
        if (Engine::Transform* picture = HolePicture(*bubble)) Engine::Tweens::Scale(*picture, kShrunkScale, kShrinkDuration);
        bubble->def.blackHoleCloseState = !bubble->def.blackHoleCloseState;
    }
    // At 0.11 s the wait outlasts the 0.1 s shrink, so the rebuild does not cut it short.
    co_await Engine::WaitForSeconds(kSwitchDelay);
    for (OnBoardBubble* bubble : *bubbles) {
        if (bubble == nullptr) continue;
        BubbleView* view = bubble->bubbleView;
        if (view == nullptr) continue;
        Engine::Transform* picture = view->AnimatedPart();
        // A bubble may be marked during the wait; its tween is killed and its scale put back to 1,
        // or the picture would stay at half size.
        if (bubble->isMarkedTobeRemoved) {
            if (picture != nullptr) {
                Engine::Tweens::Kill(picture);
                picture->setLocalScale({1, 1, 1});
            }
            continue;
        }
        view->Construct();
        if (picture != nullptr) Engine::Tweens::Scale(*picture, 1.0f, kGrowDuration);
    }
    ListPool<OnBoardBubble*>::Release(bubbles);
}

}  // namespace Morvu::BubbleGameNS
