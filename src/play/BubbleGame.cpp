#include "play/BubbleGame.h"

#include "board/BoardManager.h"
#include "board/BubbleSystem.h"
#include "play/BubbleGameTarget.h"
#include "play/InGameCollectionStatistic.h"

namespace Morvu::BubbleGameNS {

BubbleGame::BubbleGame()
    : m_gameContext(std::make_unique<BubbleGameContext>()),
      m_gameTarget(std::make_unique<BubbleGameTarget>(this)),
      m_inGameCollectionStatistic(std::make_unique<InGameCollectionStatistic>()) {}

BubbleGame::~BubbleGame() {
    if (s_sceneObject == this) s_sceneObject = nullptr;
}

BubbleGame* BubbleGame::Instance() { return dynamic_cast<BubbleGame*>(s_sceneObject); }

void BubbleGame::Awake() { s_sceneObject = this; }

void BubbleGame::OnDestroy() {
    if (s_sceneObject == this) s_sceneObject = nullptr;
}

void BubbleGame::Update() {
    if (m_bubbleSystem != nullptr) m_bubbleSystem->Tick(m_gameContext->gameIsStarted, m_gameContext->gameIsSetup);
}

void BubbleGame::OnShootBubble(BubbleView* bubbleView, bool, bool, Engine::Vector2 direction) {
    if (m_bubbleSystem != nullptr) m_bubbleSystem->ShootPlayerBubble(bubbleView, direction);
}

void BubbleGame::OnPlayerBubbleMoveCompleted(PlayerBubbleInfo& playerBubble) {
    if (m_bubbleSystem != nullptr) m_bubbleSystem->EndPlayerBubbleMove(playerBubble);
}

void BubbleGame::OnRoundCompleted() { m_gameTarget->CheckTargetCompleted(); }

void BubbleGame::OnSceneShow(const GameStartParamPtr&) {}

Board* BubbleGame::m_board() const { return m_boardManager != nullptr ? m_boardManager->m_board : nullptr; }

}  // namespace Morvu::BubbleGameNS
