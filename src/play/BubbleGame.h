#pragma once
// The level controller of the game scene.
#include <memory>

#include "engine/core/Math.h"

#include "board/IBubbleLevel.h"
#include "core/GameSceneObject.h"
#include "board/BubbleGameContext.h"

namespace Morvu::BubbleGameNS {

class Board;
class BoardManager;
class BoosterManager;
class BubbleHud;
class BubbleView;
class InGameCollectionStatistic;
class RescuedBirdManager;
struct PlayerBubbleInfo;
class BubbleSystem;
class BubbleMovement;
class BubbleTurret;
class CollectAttachedBubbleController;
class Stage;

/// One per game scene: owns the level context and links the scene's board, rule engine, stage, display and
/// turret for every part that reads them.
class BubbleGame : public GameSceneObject, public IBubbleLevel {
public:
    class BubbleGameTarget;

    BubbleGame();
    ~BubbleGame() override;

    /// The level controller of the loaded game scene, or null.
    static BubbleGame* Instance();
    /// The game scene's level controller while it exists; set and cleared by that component.
    static inline GameSceneObject* s_sceneObject = nullptr;

    void OnSceneShow(const GameStartParamPtr& param) override;
    /// The board manager's board.
    Board* m_board() const;

    /// The turret fired: the bubble system takes the shot.
    void OnShootBubble(BubbleView* bubbleView, bool isBooster, bool isEnergyBooster, Engine::Vector2 direction);
    /// The shot's flight has ended.
    void OnPlayerBubbleMoveCompleted(PlayerBubbleInfo& playerBubble);
    /// Called by the bubble system once at the end of each round: checks the goal.
    void OnRoundCompleted() override;

    // The level as the board sees it.
    Board* GetBoard() const override { return m_board(); }
    BoardManager* GetBoardManager() const override { return m_boardManager; }
    BubbleSystem* GetBubbleSystem() const override { return m_bubbleSystem; }
    BubbleGameContext* GetGameContext() const override { return m_gameContext.get(); }
    const Stage* GetStage() const override { return m_stage; }
    void StartShotFlight(PlayerBubbleInfo& playerBubble, Engine::Vector2 direction) override;
    ShootBubbleQueue* GetShootBubbleQueue() const override;
    int GetShotCount() const override;
    void TickTurret() override;
    void OnBoardColorChanged() override;
    void ChangeShotSupply(bool add) override;
    bool IsTargetCompleted() const override;
    bool IsCollectTarget() const override;
    const BubbleDef* GetTargetBubbleDef() const override;
    void CheckTargetCompleted() override;
    void TriggerTargetChanged() override;
    bool CollectDroppedBubble(OnBoardBubble& bubble) override;
    void UpdateComboRewardBooster(bool grow) override;
    void CollectOnBoardBubble(const BubbleDef& def) override;
    void CollectAttachedBubble(OnBoardBubble& bubble) override;
    void RemoveAttachedBubble(OnBoardBubble& bubble) override;
    void ResetAttachedBubbles() override;

    Stage* m_stage = nullptr;
    BoardManager* m_boardManager = nullptr;
    BubbleSystem* m_bubbleSystem = nullptr;
    BubbleHud* m_hud = nullptr;
    BubbleTurret* m_turret = nullptr;
    std::unique_ptr<BubbleGameContext> m_gameContext;
    std::unique_ptr<BubbleGameTarget> m_gameTarget;
    BoosterManager* m_boosterManager = nullptr;
    /// The shot's flight.
    BubbleMovement* m_bubbleMovement = nullptr;
    CollectAttachedBubbleController* m_collectAttachedBubbleController = nullptr;
    RescuedBirdManager* m_rescuedBirdManager = nullptr;
    std::unique_ptr<InGameCollectionStatistic> m_inGameCollectionStatistic;

protected:
    void Awake() override;
    /// Drives the bubble system each frame.
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Morvu::BubbleGameNS
