#pragma once
// The burst of a board bubble that leaves the board.
#include "board/EffectCauseReason.h"
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// A board record that plays a burst effect when it pops; every cause plays the same effect.
class IBubbleBurstAnimation {
public:
    virtual ~IBubbleBurstAnimation() = default;
    virtual void PlayBurstAnimation(EffectCauseReason cause) = 0;
};

/// The base of a board record class that bursts: the record answers its burst without a cast.
class BurstingOnBoardBubble : public OnBoardBubble, public IBubbleBurstAnimation {
public:
    IBubbleBurstAnimation* burstAnimation() final { return this; }
};

}  // namespace Morvu::BubbleGameNS
