/*
 * Runs the bomb as a coroutine over three frames: it applies a push at the source, then shows the
 * burst, recolours the listed bubbles and sends the source to destruction, and a frame later
 * reports completion. The colour is drawn once, before the loop, so all recoloured bubbles share
 * it.
 */
#include "board/TintBombBoardModifier.h"

#include "board/IBoardPresentation.h"
#include "board/IBubbleLevel.h"
#include "board/OnBoardBubble.h"
#include "board/ShootBubbleQueue.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::TintBombBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

Engine::Routine BubbleSystem::TintBombBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    BubbleSystem& system = *m_bubbleSystem;
    system.presentation().AddCircleForce(system.ViewWorldPosition(*sourceBubble), kPushStrength);
    co_await Engine::NextFrame();
    system.presentation().PlayBombBurstWorld(system.ViewWorldPosition(*sourceBubble), true);
    ShootBubbleQueue* queue = system.m_bubbleGame->GetShootBubbleQueue();
    // Without a shot queue there is no colour to draw, and the bubbles keep theirs.
    const uint8_t color = queue != nullptr ? queue->NextOtherColor(true, true) : uint8_t{0};
    for (OnBoardBubble* bubble : matchedBubble) {
        // The source stays in even when it is already marked; other marked bubbles are on their
        // way out and keep their look.
        if (bubble != sourceBubble && bubble->isMarkedTobeRemoved) continue;
        if (bubble->def.color == 0 || color == 0) continue;
        system.RemoveCloud(*bubble);
        bubble->def.color = color;
        bubble->def.extraPigment = 0;
        system.RebuildView(*bubble);
    }
    system.PlayBurstAnimation(*sourceBubble, EffectCauseReason::Tint);
    system.OnBubbleWillBeDestroy(*sourceBubble, self);
    co_await Engine::NextFrame();
    system.OnBoardModifierCompleted(*self);
}

}  // namespace Morvu::BubbleGameNS
