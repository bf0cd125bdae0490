/*
 * Orders a row's bubbles outward from the lightning's column, plays the bolt, then leaves the
 * timed popping and completion to the base class's strike.
 */
#include "board/LightningBoardModifier.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardManager.h"
#include "board/OnBoardBubble.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

BubbleSystem::LightningBoardModifier::LightningBoardModifier(std::vector<OnBoardBubble*> bubbles, OnBoardBubble* source) {
    matchedBubble = std::move(bubbles);
    sourceBubble = source;
}

void BubbleSystem::LightningBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

// The by-value `self` lives in the coroutine frame and keeps this modifier alive until the strike
// ends; StrikeCo only borrows it.
Engine::Routine BubbleSystem::LightningBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    const int sourceColumn = sourceBubble->pos().x;
    // Stable, so bubbles equally far left and right keep their list order: from column 4, columns
    // 3 and 5 both score 1.
    std::stable_sort(matchedBubble.begin(), matchedBubble.end(), [sourceColumn](OnBoardBubble* a, OnBoardBubble* b) {
        return std::abs(a->pos().x - sourceColumn) < std::abs(b->pos().x - sourceColumn);
    });
    const Engine::Vector3 at = sourceBubble->boardPosition;
    m_bubbleSystem->presentation().PlayLightning({0.0f, at.y, at.z});
    co_await StrikeCo(self);
}

void BubbleSystem::LightningBoardModifier::PopSource(OnBoardBubble& source) {
    if (source.isOnBoard())
        m_bubbleSystem->OnBubbleWillBeDestroy(source, shared_from_this());
    else
        m_bubbleSystem->m_boardManager->DestroyBubbleView(source);
}

}  // namespace Morvu::BubbleGameNS
