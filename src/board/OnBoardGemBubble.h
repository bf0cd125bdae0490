#pragma once
// The board record of a gem bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

/// The board record of a gem bubble.
class OnBoardGemBubble : public BurstingOnBoardBubble {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        presentation().PlayColorMatch(boardPosition, def.color);
    }
};

}  // namespace Morvu::BubbleGameNS
