#include "board/ColorMatchBoardModifier.h"

#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::ColorMatchBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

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
        m_delay -= Engine::Time::deltaTime() / 3.0f;
    } else {
        co_await Engine::NextFrame();
    }
}

void BubbleSystem::ColorMatchBoardModifier::PopSource(OnBoardBubble& source) {
    m_bubbleSystem->PlayBurstAnimation(source, EffectCauseReason::ColorMatch);
    m_bubbleSystem->OnBubbleWillBeDestroy(source, shared_from_this());
}

void BubbleSystem::ColorMatchBoardModifier::QueueRingBubble(const RingEntry& entry) {
    OnBoardBubble* bubble = entry.bubble;
    SolveBubbleInfo& queued = m_bubbleSystem->AddBubbleToSolve(bubble, shared_from_this());
    queued.solveAction = [this, bubble] { return PeelColorLayer(*bubble); };
}

bool BubbleSystem::ColorMatchBoardModifier::PeelColorLayer(OnBoardBubble& bubble) {
    BubbleDef& def = bubble.def;
    if (def.extraPigment == 0) return false;
    m_bubbleSystem->RemoveCloud(bubble);
    if (sourceBubbleDef.has_value() && sourceBubbleDef->color == def.color) def.color = def.extraPigment;
    def.extraPigment = 0;
    m_bubbleSystem->RebuildView(bubble);
    m_bubbleSystem->PlayBurstAnimation(bubble, EffectCauseReason::ColorMatch);
    return true;
}

}  // namespace Morvu::BubbleGameNS
