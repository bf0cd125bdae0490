#pragma once
// The board record of a rainbow bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Random.h"
#include "view/EffectManager.h"

namespace Morvu::BubbleGameNS {

/// The board record of a rainbow bubble.
class OnBoardRainbowBubble : public OnBoardBubble, public IBubbleBurstAnimation {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        if (EffectManager* effects = effectManager())
            effects->PlayColorMatch(boardPosition, static_cast<uint8_t>(Engine::Random::Range(1, 9)));
    }
};

}  // namespace Morvu::BubbleGameNS
