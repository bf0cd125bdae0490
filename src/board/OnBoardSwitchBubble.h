#pragma once
// The board record of a switch bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "view/EffectManager.h"

namespace Morvu::BubbleGameNS {

/// The board record of a switch bubble.
class OnBoardSwitchBubble : public OnBoardBubble, public IBubbleBurstAnimation {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        if (EffectManager* effects = effectManager()) effects->PlayColorMatch(boardPosition, def.color);
    }
};

}  // namespace Morvu::BubbleGameNS
