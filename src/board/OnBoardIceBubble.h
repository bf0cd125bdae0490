#pragma once
// The board record of an ice bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

/// The board record of an ice bubble.
class OnBoardIceBubble : public BurstingOnBoardBubble {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        presentation().PlayIceBurstWorld(viewWorldPosition());
    }
};

}  // namespace Morvu::BubbleGameNS
