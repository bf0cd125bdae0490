#pragma once
// The level-reset role of a special-bubble controller.
#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// A controller that clears its state when the level is reset.
class BubbleSystem::IResetState {
public:
    virtual ~IResetState() = default;
    virtual void ResetState() = 0;
};

}  // namespace Morvu::BubbleGameNS
