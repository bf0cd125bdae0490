#pragma once
// The screen layout of the game scene.
#include "engine/core/Bounds.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

/// Fits the game to the screen: the visible world, the board area and the height of board row 0. The layout
/// fills these fields once per scene set-up.
class Stage : public Engine::Component {
public:
    /// The visible world: centred at the origin, half the world size as extents.
    Engine::Bounds m_worldBounds;
    /// The board area; its centre y plus extent y is the board area's top edge.
    Engine::Bounds m_boardWorldBounds;
    /// The top bar's world bounds as laid out with the stage; empty when the layout leaves them to the
    /// presentation. The board's resting place follows them, so a board without pictures needs them here.
    Engine::Bounds m_topBarWorldBounds;
    /// World height of the centre line of board row 0.
    float m_zeroRowWorldPositionY = 0.0f;
    bool m_isBuildCompleted = false;
};

}  // namespace Morvu::BubbleGameNS
