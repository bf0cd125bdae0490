#pragma once
// The board record of a chameleon bubble.
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// The board record of a chameleon bubble.
class OnBoardChameleonBubble : public OnBoardBubble {};

}  // namespace Morvu::BubbleGameNS
