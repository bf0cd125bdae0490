#pragma once
// The flight of the shot bubble.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class PlayerBubbleInfo;

/// Flies the shot from the turret until it stops at the board and then tells the level controller. The
/// flight path comes with the shooter; until then the shot only takes its direction and is placed by its
/// caller.
class BubbleMovement : public Engine::Component {
public:
    /// Stores the direction normalised (zero when shorter than 0.00001) as the shot's direction.
    void StartMove(PlayerBubbleInfo& playerBubble, Engine::Vector2 direction);
    /// A shot is in flight.
    bool IsRunning() const { return m_isMoving; }

    bool m_isMoving = false;
};

}  // namespace Morvu::BubbleGameNS
