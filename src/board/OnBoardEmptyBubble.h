#pragma once
// The board record of an empty (soap) bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

/// The board record of an empty (soap) bubble.
class OnBoardEmptyBubble : public BurstingOnBoardBubble {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        presentation().PlaySoapBubbleBurstWorld(viewWorldPosition(), true);
    }
};

}  // namespace Morvu::BubbleGameNS
