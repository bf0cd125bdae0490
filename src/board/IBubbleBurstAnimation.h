#pragma once
// The burst of a board bubble that leaves the board.
#include "board/EffectCauseReason.h"

namespace Morvu::BubbleGameNS {

/// A board record that plays a burst effect when it pops; every cause plays the same effect.
class IBubbleBurstAnimation {
public:
    virtual ~IBubbleBurstAnimation() = default;
    virtual void PlayBurstAnimation(EffectCauseReason cause) = 0;
};

}  // namespace Morvu::BubbleGameNS
