#include "play/BubbleGame.h"

#include "board/BoardManager.h"
#include "board/BubbleSystem.h"
#include "board/ShootBubbleQueue.h"
#include "play/BoosterManager.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "play/CollectAttachedBubbleController.h"
#include "play/BubbleGameTarget.h"
#include "play/InGameCollectionStatistic.h"

namespace Morvu::BubbleGameNS {

BubbleGame::BubbleGame()
    : m_gameContext(std::make_unique<BubbleGameContext>()),
      m_gameTarget(std::make_unique<BubbleGameTarget>(this)),
      m_inGameCollectionStatistic(std::make_unique<InGameCollectionStatistic>()) {}

BubbleGame::~BubbleGame() {
    if (s_sceneObject == this) s_sceneObject = nullptr;
    IBubbleLevel::ClearCurrent(this);
}

BubbleGame* BubbleGame::Instance() { return dynamic_cast<BubbleGame*>(s_sceneObject); }

void BubbleGame::Awake() {
    s_sceneObject = this;
    IBubbleLevel::SetCurrent(this);
}

void BubbleGame::OnDestroy() {
    if (s_sceneObject == this) s_sceneObject = nullptr;
    IBubbleLevel::ClearCurrent(this);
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

void BubbleGame::StartShotFlight(PlayerBubbleInfo& playerBubble, Engine::Vector2 direction) {
    if (m_bubbleMovement != nullptr) m_bubbleMovement->StartMove(playerBubble, direction);
}

ShootBubbleQueue* BubbleGame::GetShootBubbleQueue() const {
    return m_turret != nullptr ? m_turret->m_shootBubbleQueue : nullptr;
}

int BubbleGame::GetShotCount() const { return m_turret != nullptr ? m_turret->GetBubbleCount() : 0; }

void BubbleGame::TickTurret() {
    if (m_turret != nullptr) m_turret->Tick();
}

void BubbleGame::OnBoardColorChanged() {
    if (m_turret != nullptr) m_turret->OnBoardColorChanged();
}

void BubbleGame::ChangeShotSupply(bool add) {
    if (m_turret == nullptr) return;
    if (add)
        m_turret->RewardPlayerWithBubble(1);
    else
        m_turret->PunishPlayerWithBubble(1);
}

bool BubbleGame::IsTargetCompleted() const { return m_gameTarget != nullptr && m_gameTarget->m_isTargetCompleted; }

bool BubbleGame::IsCollectTarget() const {
    return m_gameTarget != nullptr && m_gameTarget->m_targetType == BubbleGameTargetType::Collect;
}

const BubbleDef* BubbleGame::GetTargetBubbleDef() const {
    return m_gameTarget != nullptr && m_gameTarget->m_targetBubbleDef.has_value() ? &*m_gameTarget->m_targetBubbleDef
                                                                                  : nullptr;
}

void BubbleGame::CheckTargetCompleted() { m_gameTarget->CheckTargetCompleted(); }

void BubbleGame::TriggerTargetChanged() { m_gameTarget->TriggerTargetChanged(); }

bool BubbleGame::CollectDroppedBubble(OnBoardBubble& bubble) {
    return m_boosterManager != nullptr && m_boosterManager->CollectBubble(bubble);
}

void BubbleGame::UpdateComboRewardBooster(bool grow) {
    if (m_boosterManager != nullptr) m_boosterManager->UpdateComboRewardBooster(grow);
}

void BubbleGame::CollectOnBoardBubble(const BubbleDef& def) {
    if (m_inGameCollectionStatistic != nullptr) m_inGameCollectionStatistic->CollectOnBoardBubble(def);
}

void BubbleGame::CollectAttachedBubble(OnBoardBubble& bubble) {
    if (m_collectAttachedBubbleController != nullptr) m_collectAttachedBubbleController->CollectAttachedBubble(bubble);
}

void BubbleGame::RemoveAttachedBubble(OnBoardBubble& bubble) {
    if (m_collectAttachedBubbleController != nullptr) m_collectAttachedBubbleController->RemoveAttachedBubble(bubble);
}

void BubbleGame::ResetAttachedBubbles() {
    if (m_collectAttachedBubbleController != nullptr) m_collectAttachedBubbleController->ResetState();
}

}  // namespace Morvu::BubbleGameNS
