#pragma once
// What the stage layout asks of the level scene around it.
#include "engine/core/Bounds.h"

namespace Morvu::BubbleGameNS {

class Board;
class BoardScroller;
class BubbleGameContext;
class GameModeContext;

/// The level controller as the stage sees it: the board it lays out, the turret's height, the top bar it
/// sizes and the level flags the walls follow.
class IStageHost {
public:
    virtual ~IStageHost() = default;

    virtual Board* StageBoard() const = 0;
    virtual BoardScroller* StageBoardScroller() const = 0;
    virtual const BubbleGameContext* StageGameContext() const = 0;
    /// World height the turret needs below the board.
    virtual float TurretDesignHeight() const = 0;
    /// Hands the top bar its band: the world bounds, the bar's height without padding and the top padding.
    virtual void SetupTopBar(const GameModeContext& layoutContext, const Engine::Bounds& worldBounds,
                             float topBarHeightWorld, float topPaddingWorld) = 0;
};

}  // namespace Morvu::BubbleGameNS
