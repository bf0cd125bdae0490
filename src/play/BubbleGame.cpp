#include "play/BubbleGame.h"

#include "board/BoardManager.h"
#include "shell/BubbleSceneManager.h"

namespace Morvu::BubbleGameNS {

BubbleGame::BubbleGame() : m_gameContext(std::make_unique<BubbleGameContext>()) {}

BubbleGame::~BubbleGame() {
    if (BubbleSceneManager::s_bubbleGame == this) BubbleSceneManager::s_bubbleGame = nullptr;
}

BubbleGame* BubbleGame::Instance() { return dynamic_cast<BubbleGame*>(BubbleSceneManager::s_bubbleGame); }

void BubbleGame::Awake() { BubbleSceneManager::s_bubbleGame = this; }

void BubbleGame::OnDestroy() {
    if (BubbleSceneManager::s_bubbleGame == this) BubbleSceneManager::s_bubbleGame = nullptr;
}

void BubbleGame::OnSceneShow(const GameStartParamPtr&) {}

Board* BubbleGame::m_board() const { return m_boardManager != nullptr ? m_boardManager->m_board : nullptr; }

}  // namespace Morvu::BubbleGameNS
