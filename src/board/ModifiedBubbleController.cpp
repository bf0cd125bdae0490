/*
 * Flips modified bubbles between their two states while squeezing their views. ChangeBubbleState
 * gathers the bubbles into a pooled list and starts SwitchStateCo, which animates them together
 * and gives the list back. The running count is raised for as long as a flip is under way. Bubbles
 * marked for removal in the meantime are passed over in every frame.
 */
#include "board/ModifiedBubbleController.h"

#include "board/Board.h"
#include "core/ListPool.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

namespace {

// Null without a view or when the bubble is no longer of the modified kind, so callers test the
// result before scaling.
Engine::Transform* MainRendererTransform(const OnBoardBubble& bubble) {
    return bubble.bubbleView != nullptr && bubble.def.kindType == BubbleKind::Type::Modified ? bubble.bubbleView->AnimatedPart()
                                                                                             : nullptr;
}

}  // namespace

bool BubbleSystem::ModifiedBubbleController::ChangeBubbleState(int stage, int topRow) {
    if (stage != 0 || m_bubbleSystem->m_board == nullptr) return false;
    Board::BubbleList& modified = m_bubbleSystem->m_board->GetKind(BubbleKind::Type::Modified);
    if (modified.Empty()) return false;
    auto* bubbles = ListPool<OnBoardBubble*>::Get();
    for (OnBoardBubble* bubble : modified)
        if (bubble->pos().y <= topRow) bubbles->push_back(bubble);
    // The routine now owns the list and releases it; it must not be touched here afterwards.
    m_bubbleSystem->StartRoutine(SwitchStateCo(bubbles));
    return true;
}

Engine::Routine BubbleSystem::ModifiedBubbleController::SwitchStateCo(std::vector<OnBoardBubble*>* bubbles) {
    ++m_runningCount;
    float elapsed = 0.0f;
    bool stateChanged = false;
    bool viewRebuilt = false;
    co_await Engine::NextFrame();
    while (true) {
        elapsed += Engine::Time::deltaTime();
        // Clamped so that the last pass lands on exactly 1 and leaves the view at full scale,
        // however long the frame was.
        const float t = Engine::Easing::Evaluate(Engine::Ease::Linear, Engine::Mathf::Clamp01(elapsed / kFlipDuration));
        // Down, then up: t = 0.25 gives 0.75, t = 0.5 gives 0.5 and t = 0.75 gives 0.75 again.
        const float scale = t < 0.5f ? Engine::Mathf::Lerp(1.0f, kSqueezedScale, 2.0f * t)
                                     : Engine::Mathf::Lerp(kSqueezedScale, 1.0f, 2.0f * (t - 0.5f));
        for (OnBoardBubble* bubble : *bubbles) {
            if (bubble->isMarkedTobeRemoved) continue;
            if (Engine::Transform* main = MainRendererTransform(*bubble)) main->setLocalScale({scale, scale, scale});
            // Stands before the rebuild, so a first frame that already passes the midpoint still
            // flips the state ahead of Construct.
            if (!stateChanged) bubble->def.modifiedAddState = !bubble->def.modifiedAddState;
            if (t >= 0.5f && !viewRebuilt && bubble->bubbleView != nullptr) bubble->bubbleView->Construct();
        }
        // Both flags are set after the loop, so one pass serves the whole list and no later pass
        // repeats it.
        stateChanged = true;
        if (t >= 0.5f) viewRebuilt = true;
        if (t >= 1.0f) break;
        co_await Engine::NextFrame();
    }
    --m_runningCount;
    ListPool<OnBoardBubble*>::Release(bubbles);
}

Engine::Routine BubbleSystem::ModifiedBubbleController::SwitchStateCoOld(std::list<OnBoardBubble*> bubbles) {
    ++m_runningCount;
    for (OnBoardBubble* bubble : bubbles) {
        if (bubble->isMarkedTobeRemoved) continue;
        if (Engine::Transform* main = MainRendererTransform(*bubble))
            Engine::Tweens::Scale(*main, kSqueezedScale, kOldShrinkDuration);
        bubble->def.modifiedAddState = !bubble->def.modifiedAddState;
    }
    // Slightly longer than the 0.1 s shrink, so the views are rebuilt once they are small.
    co_await Engine::WaitForSeconds(kOldSwitchDelay);
    for (OnBoardBubble* bubble : bubbles) {
        if (bubble->isMarkedTobeRemoved) continue;
        if (bubble->bubbleView != nullptr) bubble->bubbleView->Construct();
        if (Engine::Transform* main = MainRendererTransform(*bubble)) Engine::Tweens::Scale(*main, 1.0f, kOldGrowDuration);
    }
    --m_runningCount;
}

}  // namespace Morvu::BubbleGameNS
