#pragma once
// The stage-switch role of a special-bubble controller.
#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// A controller that switches its bubbles at the two stages of every round.
class BubbleSystem::IChangeState {
public:
    virtual ~IChangeState() = default;
    /// `topRow`: the highest row the switch considers.
    virtual bool ChangeBubbleState(int stage, int topRow) = 0;
};

}  // namespace Morvu::BubbleGameNS
