/*
 * Queues the matched bubbles for popping in order of distance from the source, with a pause
 * between rings that shrinks to a single frame. Start launches a routine that sorts the entries
 * and hands them to WalkRingsCo, then reports completion one frame after the walk ends.
 */
#include "board/ColorMatchBoardModifier.h"

#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::ColorMatchBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

// Holding `self` in the routine's frame keeps the modifier alive across the waits.
Engine::Routine BubbleSystem::ColorMatchBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    co_await Engine::WaitForSeconds(kStartDelay);
    std::vector<RingEntry> entries;
    entries.reserve(matchedBubble.size());
    for (size_t i = 0; i < matchedBubble.size(); ++i)
        entries.push_back({matchedBubble[i]->distanceFromSource, matchedBubble[i], static_cast<int>(i)});
    SortByDistance(entries);
    m_delay = kFirstRingDelay;
    co_await WalkRingsCo(std::move(entries));
    co_await Engine::NextFrame();
    m_bubbleSystem->OnBoardModifierCompleted(*self);
}

Engine::Routine BubbleSystem::ColorMatchBoardModifier::RingWaitCo() {
    if (m_delay > 1.0f / 60.0f) {
        co_await Engine::WaitForSeconds(m_delay);
        // At a steady 60 frames per second each wait takes off about 0.0056 s, so the initial 0.06
        // s falls below a frame's length after eight waits.
        m_delay -= Engine::Time::deltaTime() / 3.0f;
    } else {
        co_await Engine::NextFrame();
    }
}

void BubbleSystem::ColorMatchBoardModifier::QueueRingBubble(const RingEntry& entry) {
    m_bubbleSystem->AddBubbleToSolve(entry.bubble, shared_from_this()).peelIndex = entry.index;
}

bool BubbleSystem::ColorMatchBoardModifier::PeelColorLayer(OnBoardBubble& bubble) {
    if (bubble.def.extraPigment == 0) return false;
    return PeelLayer(bubble, sourceBubbleDef.has_value() ? sourceBubbleDef->color : -1);
}

}  // namespace Morvu::BubbleGameNS
