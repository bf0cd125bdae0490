#pragma once
// The per-frame role of a special-bubble controller.
#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// A controller ticked every frame once the game has started.
class BubbleSystem::ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

}  // namespace Morvu::BubbleGameNS
