/*
 * Flips the closed state of the listed blockers at once, then plays the matching pictures over
 * several frames. Bubbles are sorted by their old state into two pooled lists, and each list is
 * given to its own routine, which returns it to the pool when the sequence ends.
 */
#include "board/BubbleBlockerController.h"

#include <memory>

#include "board/BoardManager.h"
#include "board/OnBoardBubble.h"
#include "core/ListPool.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "board/BubbleCollider.h"
#include "board/BubbleColliderHolder.h"
#include "board/IBubbleViewFactory.h"
#include "board/BubbleSpriteRendererHolder.h"

namespace Morvu::BubbleGameNS {

using SpriteList = std::vector<std::shared_ptr<Engine::Sprite>>;

void BubbleSystem::BubbleBlockerController::ChangeBubbleState(std::vector<OnBoardBubble*>* bubbles) {
    auto* toOpen = ListPool<OnBoardBubble*>::Get();
    auto* toClose = ListPool<OnBoardBubble*>::Get();
    for (OnBoardBubble* bubble : *bubbles) {
        // Skipped bubbles keep their state as well as their picture.
        if (bubble == nullptr || bubble->isMarkedTobeRemoved || bubble->blockerViewHolder == nullptr) continue;
        (bubble->def.blockerCloseState ? toOpen : toClose)->push_back(bubble);
        // The flip follows the sorting, which needs the old state, and precedes the layer lookup,
        // which has to see the new one.
        bubble->def.blockerCloseState = !bubble->def.blockerCloseState;
        if (bubble->bubbleColliderHolder != nullptr && bubble->bubbleColliderHolder->bubbleCollider != nullptr &&
            m_bubbleSystem->m_boardManager != nullptr)
            bubble->bubbleColliderHolder->bubbleCollider->gameObject()->setLayer(
                m_bubbleSystem->m_boardManager->GetTargetBubbleLayer(*bubble));
    }
    m_bubbleSystem->StartRoutine(ChangeBlockerStateCo(toOpen, true));
    m_bubbleSystem->StartRoutine(ChangeBlockerStateCo(toClose, false));
    // The routines work on their own lists, so the caller's list can go back now.
    ListPool<OnBoardBubble*>::Release(bubbles);
}

Engine::Routine BubbleSystem::BubbleBlockerController::ChangeBlockerStateCo(std::vector<OnBoardBubble*>* bubbles,
                                                                            bool toOpen) {
    SpriteList* sprites = ListPool<std::shared_ptr<Engine::Sprite>>::Get();
    {
        const SpriteList& frames = m_bubbleSystem->viewFactory().GetBlockerSprites();
        // Closing uses the same frames in reverse order.
        if (toOpen)
            sprites->assign(frames.begin(), frames.end());
        else
            sprites->assign(frames.rbegin(), frames.rend());
    }
    if (!sprites->empty()) {
        // With 6 frames each is shown for 0.15 / 6 = 0.025 seconds.
        const float frameTime = kSequenceDuration / static_cast<float>(sprites->size());
        for (const std::shared_ptr<Engine::Sprite>& sprite : *sprites) {
            for (OnBoardBubble* bubble : *bubbles) {
                // Checked again for every frame, because a bubble can be marked for removal during
                // the waits.
                if (bubble == nullptr || bubble->blockerViewHolder == nullptr || bubble->isMarkedTobeRemoved) continue;
                if (bubble->blockerViewHolder->spriteRenderer != nullptr)
                    bubble->blockerViewHolder->spriteRenderer->setSprite(sprite);
            }
            co_await Engine::WaitForSeconds(frameTime);
        }
    }
    ListPool<std::shared_ptr<Engine::Sprite>>::Release(sprites);
    ListPool<OnBoardBubble*>::Release(bubbles);
}

}  // namespace Morvu::BubbleGameNS
