/*
 * Recolours a list of bubbles in one coroutine: the definitions get their new colours first, the
 * pictures shrink, the views are rebuilt at the smallest size and the pictures grow back. The work
 * spans many frames, so each pass checks the removal mark again. The running count stays raised
 * from the start until the list is back in the pool.
 */
#include "board/ColorBubbleController.h"

#include <cstdint>

#include "board/IBubbleLevel.h"
#include "board/OnBoardColorBubble.h"
#include "core/ListPool.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "board/ShootBubbleQueue.h"
#include "board/BubbleView.h"
#include "engine/kernel/Transform.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::ColorBubbleController::ChangeColorState(std::vector<OnBoardColorBubble*>* bubbles) {
    m_bubbleSystem->StartRoutine(ChangeColorStateCo(bubbles));
}

void BubbleSystem::ColorBubbleController::SetBaseScale(const std::vector<OnBoardColorBubble*>& bubbles, float scale) {
    for (OnBoardColorBubble* bubble : bubbles) {
        if (bubble->isMarkedTobeRemoved) continue;
        Engine::Transform* base = bubble->bubbleView != nullptr ? bubble->bubbleView->AnimatedPart() : nullptr;
        if (base != nullptr) base->setLocalScale({scale, scale, scale});
    }
}

Engine::Routine BubbleSystem::ColorBubbleController::ChangeColorStateCo(std::vector<OnBoardColorBubble*>* bubbles) {
    ++m_runningCount;
    IBubbleLevel* level = m_bubbleSystem->m_bubbleGame;
    ShootBubbleQueue* queue = level != nullptr ? level->GetShootBubbleQueue() : nullptr;
    for (OnBoardColorBubble* bubble : *bubbles) {
        // Without a queue the colours stay as they are, but the animation still runs.
        if (bubble->isMarkedTobeRemoved || queue == nullptr) continue;
        const uint8_t ignore[] = {bubble->def.color};
        bubble->def.color = queue->NextOtherColor(true, false, ignore);
    }

    float elapsed = 0.0f;
    while (true) {
        const float p = Engine::Mathf::Clamp01(elapsed / kShrinkDuration);
        // Halfway, at p = 0.5, the scale is 1 - 0.4 * 0.5 = 0.8. The exit test comes after this
        // call, so even one long frame ends on the full shrink.
        SetBaseScale(*bubbles, 1.0f + (kShrinkScale - 1.0f) * p);
        if (p >= 1.0f) break;
        elapsed += Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    for (OnBoardColorBubble* bubble : *bubbles) {
        if (bubble->isMarkedTobeRemoved) continue;
        // Called without a definition, it redraws the one the view holds, which now has the new
        // colour.
        if (bubble->bubbleView != nullptr) bubble->bubbleView->Construct();
    }

    elapsed = 0.0f;
    while (true) {
        // Waiting first gives the rebuilt picture a frame of its own; the first growth step then
        // starts from 0.6, as `elapsed` is still 0.
        co_await Engine::NextFrame();
        const float p = Engine::Mathf::Clamp01(elapsed / kGrowDuration);
        SetBaseScale(*bubbles, kShrinkScale + (1.0f - kShrinkScale) * p);
        if (p >= 1.0f) break;
        elapsed += Engine::Time::deltaTime();
    }
    ListPool<OnBoardColorBubble*>::Release(bubbles);
    --m_runningCount;
}

}  // namespace Morvu::BubbleGameNS
