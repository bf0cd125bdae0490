#pragma once
// The drops that volcano bubbles let fall.
#include <vector>

#include "board/BubbleController.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// Runs the drops that the volcanoes let fall once per round onto the bubbles below them; a drop that lands
/// strikes its targets through `BubbleSystem::OnVolcanoDropReach`. The drops themselves are the concrete
/// controller's.
class BubbleSystem::VolcanoController : public BubbleSystem::BubbleController {
public:
    /// Starts a drop from a volcano's board position onto `bubbles` (possibly none).
    virtual void AddDrop(Engine::Vector3 from, const std::vector<OnBoardBubble*>& bubbles) = 0;
};

}  // namespace Morvu::BubbleGameNS
