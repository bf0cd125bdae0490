#pragma once
// The level controller of the game scene.
#include <memory>

#include "core/GameSceneObject.h"
#include "play/BubbleGameContext.h"

namespace Morvu::BubbleGameNS {

class Board;
class BoardManager;
class BubbleHud;
class BubbleSystem;
class BubbleTurret;
class Stage;

/// One per game scene: owns the level context and links the scene's board, rule engine, stage, display and
/// turret for every part that reads them.
class BubbleGame : public GameSceneObject {
public:
    BubbleGame();
    ~BubbleGame() override;

    /// The level controller of the loaded game scene, or null.
    static BubbleGame* Instance();

    void OnSceneShow(const GameStartParamPtr& param) override;
    /// The board manager's board.
    Board* m_board() const;

    Stage* m_stage = nullptr;
    BoardManager* m_boardManager = nullptr;
    BubbleSystem* m_bubbleSystem = nullptr;
    BubbleHud* m_hud = nullptr;
    BubbleTurret* m_turret = nullptr;
    std::unique_ptr<BubbleGameContext> m_gameContext;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Morvu::BubbleGameNS
