#pragma once
// The board record of an ice bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "view/EffectManager.h"

namespace Morvu::BubbleGameNS {

/// The board record of an ice bubble.
class OnBoardIceBubble : public OnBoardBubble, public IBubbleBurstAnimation {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        if (EffectManager* effects = effectManager()) effects->PlayIceBurstWorld(viewWorldPosition());
    }
};

}  // namespace Morvu::BubbleGameNS
