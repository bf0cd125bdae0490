/*
 * Applies on, off and colour changes to the definitions of all switch bubbles on the board and
 * rebuilds their views to match. The peek methods read only the first switch, which can stand for
 * the rest because changes go to the whole kind. Recolouring may be spread over time: far-up
 * switches change at once, the others shrink, swap colour and grow back while a busy lock is held.
 */
#include "board/SwitchBubbleController.h"

#include <vector>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "core/ListPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "board/BubbleView.h"


namespace Morvu::BubbleGameNS {

using Tag = BubbleTagDef::Tag;

namespace {
// Called after a change to the definition; a bubble without a view just keeps the changed
// definition.
void Rebuild(OnBoardBubble& bubble) {
    if (bubble.bubbleView != nullptr) bubble.bubbleView->Construct();
}

/// Tweens the colour picture of a switch bubble's view to `scale`.
void TweenColorScale(const OnBoardBubble& bubble, float scale, float duration) {
    Engine::Transform* picture = bubble.bubbleView != nullptr ? bubble.bubbleView->AnimatedPart() : nullptr;
    if (picture != nullptr) Engine::Tweens::Scale(*picture, scale, duration);
}
}  // namespace

const OnBoardBubble* BubbleSystem::SwitchBubbleController::First() const {
    const Board::BubbleList& switches = m_bubbleSystem->m_board->GetKind(BubbleKind::Type::Switch);
    return switches.Empty() ? nullptr : switches.First()->Value();
}

bool BubbleSystem::SwitchBubbleController::HasBubble() const { return First() != nullptr; }

// During an animated recolouring this can still be the old colour, as an animated switch gets the
// new one only at the turn.
uint8_t BubbleSystem::SwitchBubbleController::PeekColor() const {
    const OnBoardBubble* first = First();
    return first != nullptr ? first->def.color : BubbleDef::kNoColorIndex;
}

bool BubbleSystem::SwitchBubbleController::PeekIsOff() const {
    const OnBoardBubble* first = First();
    return first != nullptr && BubbleDefExtension::HasAnyTag(first->def, Tag::SwitchOff);
}

void BubbleSystem::SwitchBubbleController::SwithOn() { m_bubbleSystem->StartRoutine(SwitchOnCo()); }

Engine::Routine BubbleSystem::SwitchBubbleController::SwitchOnCo() {
    for (OnBoardBubble* bubble : m_bubbleSystem->m_board->GetKind(BubbleKind::Type::Switch)) {
        BubbleDefExtension::RemoveTag(bubble->def, Tag::SwitchOff);
        Rebuild(*bubble);
    }
    co_return;
}

void BubbleSystem::SwitchBubbleController::SwitchOff() {
    for (OnBoardBubble* bubble : m_bubbleSystem->m_board->GetKind(BubbleKind::Type::Switch)) {
        BubbleDefExtension::AddTag(bubble->def, Tag::SwitchOff);
        Rebuild(*bubble);
    }
}

void BubbleSystem::SwitchBubbleController::ChangeColor(uint8_t color, bool instant) {
    m_bubbleSystem->StartRoutine(ChangeColorCo(color, instant));
}

Engine::Routine BubbleSystem::SwitchBubbleController::ChangeColorCo(uint8_t color, bool instant) {
    // Each way out of the routine has to remove this lock and return the pooled list.
    m_bubbleSystem->AddBusyLock(this);
    std::vector<OnBoardBubble*>* animated = ListPool<OnBoardBubble*>::Get();
    const int32_t limit = m_bubbleSystem->m_boardManager->GetVisibleTopRow(true, kAnimatedRowsAboveTop);
    for (OnBoardBubble* bubble : m_bubbleSystem->m_board->GetKind(BubbleKind::Type::Switch)) {
        // Rows above the limit take the colour immediately, and so does every row when instant;
        // only the rest are collected for the animation.
        if (bubble->pos().y > limit || instant) {
            bubble->def.color = color;
            Rebuild(*bubble);
        } else {
            animated->push_back(bubble);
        }
    }
    // With nothing to animate, the routine ends without waiting a frame, so an instant change does
    // not prolong the busy lock.
    if (animated->empty()) {
        ListPool<OnBoardBubble*>::Release(animated);
        m_bubbleSystem->RemoveBusyLock(this);
        co_return;
    }
    co_await Engine::NextFrame();
    for (OnBoardBubble* bubble : *animated) TweenColorScale(*bubble, kShrinkScale, kScaleDuration);
    co_await Engine::WaitForSeconds(kScaleDuration);
    for (OnBoardBubble* bubble : *animated) {
        // The colour is swapped while the picture is at its smallest, 0.12 seconds into the
        // scaling. The tween back to full size comes after the rebuild and looks the picture up
        // afresh.
        bubble->def.color = color;
        Rebuild(*bubble);
        TweenColorScale(*bubble, 1.0f, kScaleDuration);
    }
    // Keeps the lock until the growing half is over, 0.24 seconds of scaling in all.
    co_await Engine::WaitForSeconds(kScaleDuration);
    ListPool<OnBoardBubble*>::Release(animated);
    m_bubbleSystem->RemoveBusyLock(this);
}

}  // namespace Morvu::BubbleGameNS
