/*
 * Runs a strike as a walk over one-bubble rings, pads it to the minimum duration, then reports
 * completion to the bubble system.
 */
#include "board/LineBoardModifier.h"

#include "engine/core/Time.h"

namespace Morvu::BubbleGameNS {

Engine::Routine BubbleSystem::LineBoardModifier::StrikeCo(const std::shared_ptr<BoardModifier>& self) {
    const float startTime = Engine::Time::time();
    // Every bubble is a ring of its own, so that each waits its step.
    std::vector<RingEntry> entries;
    entries.reserve(matchedBubble.size());
    // The index serves as the ring number, so list order is strike order.
    for (size_t i = 0; i < matchedBubble.size(); ++i)
        entries.push_back({static_cast<int>(i), matchedBubble[i], static_cast<int>(i)});
    co_await WalkRingsCo(std::move(entries));
    const float elapsed = Engine::Time::time() - startTime;
    // A walk that took 0.2 s waits another 0.5 s here; one past 0.7 s skips the wait.
    if (elapsed < kMinDuration) co_await Engine::WaitForSeconds(kMinDuration - elapsed);
    co_await Engine::NextFrame();
    m_bubbleSystem->OnBoardModifierCompleted(*self);
}

Engine::Routine BubbleSystem::LineBoardModifier::RingWaitCo() { co_await Engine::WaitForSeconds(kStepDelay); }

}  // namespace Morvu::BubbleGameNS
