#pragma once
// The board record of a wooden bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

/// The board record of a wooden bubble.
class OnBoardWoodBubble : public BurstingOnBoardBubble {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        presentation().PlayWoodBurstWorld(viewWorldPosition());
    }
};

}  // namespace Morvu::BubbleGameNS
