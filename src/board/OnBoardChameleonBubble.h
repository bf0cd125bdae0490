#pragma once
// The board record of a chameleon bubble.
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

/// The board record of a chameleon bubble.
class OnBoardChameleonBubble : public BurstingOnBoardBubble {
public:
    void PlayBurstAnimation(EffectCauseReason) override {
        presentation().PlayChameleon(boardPosition, bubbleView != nullptr && bubbleView->m_def != nullptr ? bubbleView->m_def->fragileColor : def.fragileColor);
    }
};

}  // namespace Morvu::BubbleGameNS
