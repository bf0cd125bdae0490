/*
 * Keeps track of which bubbles have reacted to a modifier, and walks a list of bubbles ring by
 * ring for the derived modifiers. A derived routine sorts its entries with SortByDistance and
 * awaits WalkRingsCo, which sends the source to OnBubbleWillBeDestroy and the other bubbles to the
 * solve queue unless an override changes that. Init must come first, since both paths go through
 * m_bubbleSystem.
 */
#include "board/BoardModifier.h"

#include <algorithm>

#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

// Marks only grow, so appending keeps s_liveMarks sorted for the binary searches; counting from 1
// leaves 0 to mean unmarked.
ReactedBubbles::ReactedBubbles() : m_mark(s_nextMark++) { s_liveMarks.push_back(m_mark); }

ReactedBubbles::~ReactedBubbles() {
    const auto at = std::lower_bound(s_liveMarks.begin(), s_liveMarks.end(), m_mark);
    if (at != s_liveMarks.end() && *at == m_mark) s_liveMarks.erase(at);
}

bool ReactedBubbles::IsLive(uint32_t mark) {
    return mark != 0 && std::binary_search(s_liveMarks.begin(), s_liveMarks.end(), mark);
}

bool ReactedBubbles::insert(OnBoardBubble* bubble) {
    if (bubble == nullptr || bubble->reactedMark == m_mark || m_others.count(bubble) != 0) return false;
    // The record holds one mark, so a bubble held by live set 3 goes into m_others of set 5. Once
    // set 3 is destroyed its mark is stale and the next set may overwrite it, which is why the
    // destructor need not visit bubbles.
    if (IsLive(bubble->reactedMark)) return m_others.insert(bubble);
    bubble->reactedMark = m_mark;
    return true;
}

size_t ReactedBubbles::count(const OnBoardBubble* bubble) const {
    if (bubble == nullptr) return 0;
    return bubble->reactedMark == m_mark ? 1 : m_others.count(bubble);
}

void BubbleSystem::BoardModifier::Init(BubbleSystem* bubbleSystem) {
    m_bubbleSystem = bubbleSystem;
    if (sourceBubble != nullptr)
        sourceBubbleDef = sourceBubble->def.Clone();
    else
        sourceBubbleDef.reset();
    m_bubbleSystem->ResetHangTime();
}

void BubbleSystem::BoardModifier::SortByDistance(std::vector<RingEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RingEntry& a, const RingEntry& b) { return a.distance < b.distance; });
}

Engine::Routine BubbleSystem::BoardModifier::RingWaitCo() { co_await Engine::NextFrame(); }

void BubbleSystem::BoardModifier::PopSource(OnBoardBubble& source) {
    m_bubbleSystem->OnBubbleWillBeDestroy(source, shared_from_this());
}

void BubbleSystem::BoardModifier::QueueRingBubble(const RingEntry& entry) {
    m_bubbleSystem->AddBubbleToSolve(entry.bubble, shared_from_this());
}

Engine::Routine BubbleSystem::BoardModifier::WalkRingsCo(std::vector<RingEntry> entries) {
    int lastDistance = 0;
    for (const RingEntry& entry : entries) {
        OnBoardBubble& bubble = *entry.bubble;
        // Comes before every skip below, so an entry gives up its count even when its bubble is
        // already removed.
        --bubble.inModify;
        if (&bubble == sourceBubble) {
            PopSource(bubble);
            continue;
        }
        if (bubble.isMarkedTobeRemoved) continue;
        // Distances 0, 1, 1, 2 wait twice, before the first 1 and before the 2. The bubble is held
        // in modification during the wait and checked again afterwards, as it may have been
        // removed meanwhile.
        if (entry.distance != lastDistance) {
            ++bubble.inModify;
            lastDistance = entry.distance;
            co_await RingWaitCo();
            --bubble.inModify;
            if (bubble.isMarkedTobeRemoved) continue;
        }
        QueueRingBubble(entry);
    }
}

}  // namespace Morvu::BubbleGameNS
