#pragma once
// The board record of a rainbow bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Random.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

/// The board record of a rainbow bubble.
class OnBoardRainbowBubble : public BurstingOnBoardBubble {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        presentation().PlayColorMatch(boardPosition, static_cast<uint8_t>(Engine::Random::Range(1, 9)));
    }
};

}  // namespace Morvu::BubbleGameNS
