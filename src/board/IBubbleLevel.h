#pragma once
// What the board's rules ask of the level being played.
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

class Board;
class BoardManager;
class BubbleGameContext;
class BubbleSystem;
class OnBoardBubble;
class PlayerBubbleInfo;
class ShootBubbleQueue;
class Stage;
struct BubbleDef;

/// The level controller as the board sees it: the scene parts it links, the shot's flight and the turret's
/// supply, the goal, the booster bar and the collection statistics. The level controller of the game scene
/// implements it and registers itself while it exists.
class IBubbleLevel {
public:
    virtual ~IBubbleLevel() = default;

    /// The level of the loaded game scene, or null.
    static IBubbleLevel* Current() { return s_current; }
    static void SetCurrent(IBubbleLevel* level) { s_current = level; }
    /// Clears the registration when it is still `level`'s.
    static void ClearCurrent(const IBubbleLevel* level) {
        if (s_current == level) s_current = nullptr;
    }

    // The scene parts; any may be null.
    virtual Board* GetBoard() const = 0;
    virtual BoardManager* GetBoardManager() const = 0;
    virtual BubbleSystem* GetBubbleSystem() const = 0;
    virtual BubbleGameContext* GetGameContext() const = 0;
    virtual const Stage* GetStage() const = 0;

    // The shot and the turret.
    /// Starts the shot's flight in `direction`.
    virtual void StartShotFlight(PlayerBubbleInfo& playerBubble, Engine::Vector2 direction) = 0;
    /// The turret's shot queue, or null.
    virtual ShootBubbleQueue* GetShootBubbleQueue() const = 0;
    /// Shots left.
    virtual int GetShotCount() const = 0;
    /// Each frame once the game is set up.
    virtual void TickTurret() = 0;
    /// The board's colour statistics changed.
    virtual void OnBoardColorChanged() = 0;
    /// A modified bubble gives (true) or takes (false) one shot.
    virtual void ChangeShotSupply(bool add) = 0;

    // The goal.
    /// Once at the end of each round.
    virtual void OnRoundCompleted() = 0;
    virtual bool IsTargetCompleted() const = 0;
    /// The goal is collecting bubbles (gems) rather than clearing the colours.
    virtual bool IsCollectTarget() const = 0;
    /// The bubble the goal collects, or null.
    virtual const BubbleDef* GetTargetBubbleDef() const = 0;
    virtual void CheckTargetCompleted() = 0;
    virtual void TriggerTargetChanged() = 0;

    // The booster bar and the statistics.
    /// Offers a dropped bubble to the drop-collect booster; true when the bar took the bubble's view over.
    virtual bool CollectDroppedBubble(OnBoardBubble& bubble) = 0;
    /// After a round: whether the combo grew after a non-booster shot (true) or fell to zero (false).
    virtual void UpdateComboRewardBooster(bool grow) = 0;
    /// Counts a bubble that leaves the board.
    virtual void CollectOnBoardBubble(const BubbleDef& def) = 0;
    /// The collectable item of a popped or triggered bubble is collected.
    virtual void CollectAttachedBubble(OnBoardBubble& bubble) = 0;
    /// Takes the item off a bubble whose view is destroyed, without counting it.
    virtual void RemoveAttachedBubble(OnBoardBubble& bubble) = 0;
    /// A new level: no collectable items.
    virtual void ResetAttachedBubbles() = 0;

private:
    static inline IBubbleLevel* s_current = nullptr;
};

}  // namespace Morvu::BubbleGameNS
