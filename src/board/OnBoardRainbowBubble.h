#pragma once
// The board record of a rainbow bubble.
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// The board record of a rainbow bubble.
class OnBoardRainbowBubble : public OnBoardBubble {};

}  // namespace Morvu::BubbleGameNS
