#pragma once
// The board record of a gem bubble.
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// The board record of a gem bubble.
class OnBoardGemBubble : public OnBoardBubble {};

}  // namespace Morvu::BubbleGameNS
