#include "board/BubbleSystem.h"

#include "board/BoardManager.h"
#include "board/BubbleBugController.h"
#include "board/BubbleController.h"
#include "board/BubbleSmokeController.h"
#include "board/BubbleWingController.h"
#include "board/OnBoardBubble.h"
#include "board/TimboController.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

BubbleSystem::BubbleSystem() {
    m_bubbleControllerList.push_back(std::make_unique<BubbleBugController>());
    m_bubbleControllerList.push_back(std::make_unique<BubbleSmokeController>());
    m_bubbleControllerList.push_back(std::make_unique<BubbleWingController>());
    m_bubbleControllerList.push_back(std::make_unique<TimboController>());
    m_bubbleBugController = GetBubbleController<BubbleBugController>();
    m_wingController = GetBubbleController<BubbleWingController>();
    m_timboController = GetBubbleController<TimboController>();
}

BubbleSystem::~BubbleSystem() = default;

void BubbleSystem::Start() {
    m_bubbleGame = BubbleGame::Instance();
    if (m_bubbleGame != nullptr) {
        m_board = m_bubbleGame->m_board();
        m_gameCtx = m_bubbleGame->m_gameContext.get();
        m_boardManager = m_bubbleGame->m_boardManager;
        if (m_boardManager != nullptr) m_boardScroller = m_boardManager->m_boardScroller;
    }
    for (const auto& controller : m_bubbleControllerList) controller->Init(this);
}

void BubbleSystem::RemoveBug(OnBoardBubble& bubble) {
    if (bubble.bubbleBug == nullptr) return;
    if (m_bubbleBugController != nullptr) m_bubbleBugController->RemoveBug(*bubble.bubbleBug);
    bubble.bubbleBug = nullptr;
}

}  // namespace Morvu::BubbleGameNS
