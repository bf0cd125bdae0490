#pragma once
// The spirits that special bubbles release.
#include "board/BubbleController.h"
#include "board/BubbleSpirit.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// Owns the fire elves and rockets released over the board; each flies to a target bubble and strikes it
/// through `BubbleSystem::OnSpiritReachTarget`. The spirits themselves are the concrete controller's.
class BubbleSystem::BubbleSpiritController : public BubbleSystem::BubbleController {
public:
    /// Releases one spirit of the type at a world position.
    virtual void CreateSpirit(Engine::Vector3 position, BubbleSpirit::SpiritType type) = 0;
};

}  // namespace Morvu::BubbleGameNS
