/*
 * Takes a collected gem's bubble off the board but keeps its view for one more frame. CollectGem
 * lists the bubble in m_showingGems, and either BurstNextFrame or ResetState takes it out and
 * destroys the view, so the list decides which of them does it.
 */
#include "board/GemCollectController.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::GemCollectController::CollectGem(OnBoardBubble& bubble) {
    m_bubbleSystem->m_boardManager->RemoveBubbleFromBoard(bubble, false);
    m_bubbleSystem->presentation().FlyGem(bubble);
    m_showingGems.push_back(&bubble);
    m_bubbleSystem->StartRoutine(BurstNextFrame(&bubble));
}

Engine::Routine BubbleSystem::GemCollectController::BurstNextFrame(OnBoardBubble* bubble) {
    co_await Engine::NextFrame();
    // A reset in between has taken the view already.
    auto it = std::find(m_showingGems.begin(), m_showingGems.end(), bubble);
    if (it == m_showingGems.end()) co_return;
    m_showingGems.erase(it);
    if (bubble->bubbleView != nullptr)
        m_bubbleSystem->presentation().PlaySoapBubbleBurstWorld(bubble->bubbleView->transform().position(), true);
    m_bubbleSystem->m_boardManager->DestroyBubbleView(*bubble);
}

void BubbleSystem::GemCollectController::ResetState() {
    std::vector<OnBoardBubble*> showing;
    // The list is emptied before the views go, so a routine still waiting for its frame finds no
    // entry and ends.
    showing.swap(m_showingGems);
    for (OnBoardBubble* bubble : showing) m_bubbleSystem->m_boardManager->DestroyBubbleView(*bubble);
    m_bubbleSystem->presentation().CancelGemFlights();
}

}  // namespace Morvu::BubbleGameNS
