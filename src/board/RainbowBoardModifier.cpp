/*
 * Sorts the bubbles the rainbow reached by distance, queues them for solving ring by ring with a
 * short delay between, and reports completion a frame after the walk. Each queued bubble carries
 * its index into bubbles, by which PeelColorLayer finds its distance and colour again.
 */
#include "board/RainbowBoardModifier.h"

#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::RainbowBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

// The self pointer keeps the modifier alive across the waits, since members are still read after
// them.
Engine::Routine BubbleSystem::RainbowBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    std::vector<RingEntry> entries;
    entries.reserve(bubbles.size());
    // The index is taken before sorting, so bubbles must keep its order until the queued entries
    // are solved.
    for (size_t i = 0; i < bubbles.size(); ++i)
        entries.push_back({bubbles[i].distance, bubbles[i].bubble, static_cast<int>(i)});
    SortByDistance(entries);
    co_await Engine::NextFrame();
    co_await WalkRingsCo(std::move(entries));
    co_await Engine::NextFrame();
    m_bubbleSystem->OnBoardModifierCompleted(*self);
}

Engine::Routine BubbleSystem::RainbowBoardModifier::RingWaitCo() { co_await Engine::WaitForSeconds(kRingDelay); }

void BubbleSystem::RainbowBoardModifier::QueueRingBubble(const RingEntry& entry) {
    m_bubbleSystem->AddBubbleToSolve(entry.bubble, shared_from_this()).peelIndex = entry.index;
}

bool BubbleSystem::RainbowBoardModifier::PeelColorLayer(int index) {
    const Data& data = bubbles[static_cast<size_t>(index)];
    if (data.bubble->def.extraPigment == 0 || data.distance == 1) return false;
    return PeelLayer(*data.bubble, data.color);
}

}  // namespace Morvu::BubbleGameNS
