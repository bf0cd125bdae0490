#pragma once
// The board record of a colour bubble.
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// The board record of a colour bubble.
class OnBoardColorBubble : public OnBoardBubble {};

}  // namespace Morvu::BubbleGameNS
