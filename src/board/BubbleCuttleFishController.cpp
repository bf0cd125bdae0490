/*
 * Spreads ink from cuttlefish bubbles to random other bubbles. Requests gather in one list, and a
 * single routine serves them: it waits a frame, assigns and reserves targets, waits again, then
 * launches an effect for each assigned request. A reservation is a cuttleFishState placed on the
 * target, which stops it being chosen twice. Requests still open at the end are served by a fresh
 * run of the routine.
 */
#include "board/BubbleCuttleFishController.h"

#include <algorithm>
#include <climits>

#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "board/OnBoardBubble.h"
#include "core/ListExtension.h"
#include "core/ListPool.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "board/CuttleFishEffect.h"
#include "board/IBubbleViewFactory.h"
#include "board/CuttleFishViewState.h"

namespace Morvu::BubbleGameNS {

using Tag = BubbleTagDef::Tag;

bool BubbleSystem::BubbleCuttleFishController::IsValidSourceBubble(const OnBoardBubble& bubble) {
    return bubble.cuttleFishState != nullptr && bubble.cuttleFishState->cuttleFishView != nullptr &&
           !bubble.cuttleFishState->isInController;
}

void BubbleSystem::BubbleCuttleFishController::InjectInkToRandomTarget(OnBoardBubble& source) {
    if (!IsValidSourceBubble(source)) return;
    m_findTargetContext.push_back({&source, nullptr, false});
    // Makes IsValidSourceBubble refuse this bubble, so it cannot be queued a second time.
    source.cuttleFishState->isInController = true;
    // Size 1 means the list was empty and no run was pending; later requests join the one already
    // started.
    if (m_findTargetContext.size() == 1) m_bubbleSystem->StartRoutine(InjectFromAsync());
}

Engine::Routine BubbleSystem::BubbleCuttleFishController::InjectFromAsync() {
    std::vector<FindTargetContext>& contexts = m_findTargetContext;
    co_await Engine::NextFrame();
    FindRandomInkTargetBubble(contexts);
    for (const FindTargetContext& context : contexts) {
        OnBoardBubble* target = context.targetBubble;
        if (target == nullptr || target->cuttleFishState != nullptr) continue;
        // A non-null state fails IsInkCandidate, and the isInController flag keeps the target from
        // acting as a source meanwhile.
        target->cuttleFishState = std::make_unique<CuttleFishViewState>();
        target->cuttleFishState->isInController = true;
    }
    co_await Engine::NextFrame();
    // Walking backwards lets entries be erased without shifting those still to visit. The entry is
    // copied first because erasing destroys it.
    for (size_t i = contexts.size(); i-- > 0;) {
        const FindTargetContext context = contexts[i];
        // Requests added during the second pause have no assignment yet and stay for the next run.
        if (!context.hasAssignTarget) continue;
        contexts.erase(contexts.begin() + static_cast<std::ptrdiff_t>(i));
        // The source may have been marked for removal during the pause. Its target then gives up
        // the reservation; otherwise the effect starts, even with a null target.
        if (!context.sourceBubble->isMarkedTobeRemoved)
            InjectInkTo(context.sourceBubble, context.targetBubble);
        else if (context.targetBubble != nullptr)
            m_bubbleSystem->m_boardManager->RemoveCuttleFish(*context.targetBubble, true, true, true);
    }
    if (!contexts.empty()) m_bubbleSystem->StartRoutine(InjectFromAsync());
}

// The bubble must have a colour, no covering tag, no ink state or reservation, and no modification
// or removal in progress.
bool BubbleSystem::BubbleCuttleFishController::IsInkCandidate(const OnBoardBubble& bubble) {
    const BubbleDef& def = bubble.def;
    return bubble.inModify == 0 && !BubbleDefExtension::HasAnyTag(def, Tag::Blocker | Tag::Clouded | Tag::SpiderWeb) &&
           def.color != BubbleDef::kNoColorIndex && bubble.cuttleFishState == nullptr && !bubble.isMarkedTobeRemoved;
}

void BubbleSystem::BubbleCuttleFishController::FindRandomInkTargetBubble(std::vector<FindTargetContext>& contexts) {
    int32_t fromRow = INT_MIN;
    // Takes the row just above the highest open source: sources in rows 4 and 7 give 8.
    for (const FindTargetContext& context : contexts)
        if (!context.hasAssignTarget && context.targetBubble == nullptr)
            fromRow = std::max(fromRow, context.sourceBubble->pos().y + 1);

    std::vector<OnBoardBubble*>* candidates = ListPool<OnBoardBubble*>::Get();
    m_bubbleSystem->m_boardManager->GetVisibleBubbles(*candidates, false, 0,
                                                      [](OnBoardBubble* bubble) { return IsInkCandidate(*bubble); }, fromRow);
    if (candidates->empty()) {
        // Marked as assigned with no target, so the requests leave the queue and do not restart
        // the routine forever.
        for (FindTargetContext& context : contexts) context.hasAssignTarget = true;
    } else {
        // Dealing from the front of a shuffled list gives random targets without repeats.
        ListExtension::Shuffle(*candidates);
        size_t next = 0;
        for (FindTargetContext& context : contexts) {
            if (context.hasAssignTarget || context.targetBubble != nullptr) continue;
            // Set before the bounds test, so each pass settles at least one request. With three
            // requests and one candidate, the first gets it, the second ends without a target and
            // the third waits for the next run.
            context.hasAssignTarget = true;
            if (next >= candidates->size()) break;
            context.targetBubble = (*candidates)[next++];
        }
    }
    ListPool<OnBoardBubble*>::Release(candidates);
}

// Picks one candidate without reserving it, so two calls in a row can return the same bubble.
OnBoardBubble* BubbleSystem::BubbleCuttleFishController::FindRandomInkTargetBubble() {
    std::vector<OnBoardBubble*>* candidates = ListPool<OnBoardBubble*>::Get();
    m_bubbleSystem->m_boardManager->GetVisibleBubbles(*candidates, false, 0,
                                                      [](OnBoardBubble* bubble) { return IsInkCandidate(*bubble); });
    OnBoardBubble* target = candidates->empty()
                                ? nullptr
                                : (*candidates)[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates->size())))];
    ListPool<OnBoardBubble*>::Release(candidates);
    return target;
}

void BubbleSystem::BubbleCuttleFishController::InjectInkTo(OnBoardBubble* source, OnBoardBubble* target) {
    CuttleFishEffect* effect = m_bubbleSystem->viewFactory().CreateCuttleFishEffect(m_bubbleSystem->m_rootTransform);
    if (effect == nullptr) {
        Engine::Log::Error("InjectInkTo: no cuttlefish effect template");
        return;
    }
    effect->m_controller = this;
    // Registered before the injection starts, so that OnInjectComplete finds the effect in the
    // list whenever it is called.
    m_effects.push_back(effect);
    effect->InjectInkToBubble(source, target);
}

// Only forgets the pointer; the effect object is not destroyed here.
void BubbleSystem::BubbleCuttleFishController::OnInjectComplete(CuttleFishEffect* effect) { std::erase(m_effects, effect); }

}  // namespace Morvu::BubbleGameNS
