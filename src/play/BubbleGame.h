#pragma once
// The level controller of the game scene.
#include <memory>

#include "engine/core/Math.h"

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
class BubbleTurret;
class Stage;

/// One per game scene: owns the level context and links the scene's board, rule engine, stage, display and
/// turret for every part that reads them.
class BubbleGame : public GameSceneObject {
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
    virtual void OnRoundCompleted();

    Stage* m_stage = nullptr;
    BoardManager* m_boardManager = nullptr;
    BubbleSystem* m_bubbleSystem = nullptr;
    BubbleHud* m_hud = nullptr;
    BubbleTurret* m_turret = nullptr;
    std::unique_ptr<BubbleGameContext> m_gameContext;
    std::unique_ptr<BubbleGameTarget> m_gameTarget;
    BoosterManager* m_boosterManager = nullptr;
    RescuedBirdManager* m_rescuedBirdManager = nullptr;
    std::unique_ptr<InGameCollectionStatistic> m_inGameCollectionStatistic;

protected:
    void Awake() override;
    /// Drives the bubble system each frame.
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Morvu::BubbleGameNS
