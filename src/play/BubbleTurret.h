#pragma once
// The shooter at the bottom of the level scene.
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class ShootBubbleQueue;

/// Shows the next shots in its slots and fires the front one; holds the level's shot queue.
class BubbleTurret : public Engine::Component {
public:
    /// Each frame once the game is set up.
    void Tick() {}
    /// The board's colour statistics changed.
    void OnBoardColorChanged() {}
    /// Shots left.
    int GetBubbleCount() const;
    /// Adds `count` shots.
    void RewardPlayerWithBubble(int count);
    /// Takes up to `count` shots from the queue, the added ones first.
    void PunishPlayerWithBubble(int count);

    ShootBubbleQueue* m_shootBubbleQueue = nullptr;
    /// Height in world units that the stage reserves for the turret.
    float m_designHeight = 1.15f;
};

}  // namespace Morvu::BubbleGameNS
