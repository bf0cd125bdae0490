#pragma once
// The shooter at the bottom of the level scene.
#include "board/BubbleSystem.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

struct BubbleDef;
class ShootBubbleQueue;

/// Shows the next shots in its slots and fires the front one; holds the level's shot queue.
class BubbleTurret : public Engine::Component {
public:
    /// Each frame once the game is set up.
    void Tick() {}
    /// Places the slots for the stage; the slots stand at the turret's own place until the ring comes.
    void SetupLayout() {}
    /// Between levels: no slot animates.
    void ResetState() { m_isAnimating = false; }
    /// A slot routine runs.
    bool IsBusy() const { return m_isAnimating; }
    /// World position of slot `index` (0 is the front slot, fired next).
    Engine::Vector3 GetSlotPosition(int index) const;
    /// The board's colour statistics changed.
    void OnBoardColorChanged() {}
    /// Shots left.
    int GetBubbleCount() const;
    /// The front slot has been loaded with `loaded`: the switch bubbles follow it (switched on for a colour
    /// shot, off for a colourless one, recoloured when the colour differs or `forceSetColor` is set).
    void UpdateSwitchBubbleState(const BubbleDef& loaded, bool forceSetColor, bool instant);
    /// Adds `count` shots.
    void RewardPlayerWithBubble(int count);
    /// Takes up to `count` shots from the queue, the added ones first.
    void PunishPlayerWithBubble(int count);

    ShootBubbleQueue* m_shootBubbleQueue = nullptr;
    /// Height in world units that the stage reserves for the turret.
    float m_designHeight = 1.15f;
    bool m_isAnimating = false;

private:
    BubbleSystem::SwitchBubbleController* m_switchBubbleController = nullptr;
    bool m_switchBubbleControllerLookedUp = false;
};

}  // namespace Morvu::BubbleGameNS
