#pragma once
// What the aim preview knows of the shot being aimed, shared by its drawer and its range preview.
#include <vector>

#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

struct BubbleDef;

/// The aim preview's shared record: made once by the aim preview's controller, read by its drawer and by the
/// effect-range preview, rewritten on every aim update.
class IndicatorContext {
public:
    /// The trajectory's world points: the start, one per reflection, the end point.
    std::vector<Engine::Vector2> collisionPoints;
    /// The trajectory's target cell.
    Engine::Vector2Int targetCellPoint{};
    /// The trajectory ended at the top wall or on a bubble (not at the reflection limit, not unfinished).
    bool hasTargetCell = false;
    /// The cell of the bubble the trajectory ends on.
    Engine::Vector2Int hitCellPoint{};
    bool hasHitCell = false;
    /// The aim direction of the last update.
    Engine::Vector2 dir{};
    /// Where trajectories start: the world position of the turret's front slot.
    Engine::Vector2 startPosition{};
    /// The ghost bubble may be shown (not for fireballs and lightning).
    bool showTargetCellHint = false;
    /// The definition of the bubble that would be shot, or null.
    const BubbleDef* bubbleToShoot = nullptr;
};

}  // namespace Morvu::BubbleGameNS
