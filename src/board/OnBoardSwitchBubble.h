#pragma once
// The board record of a switch bubble.
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// The board record of a switch bubble.
class OnBoardSwitchBubble : public OnBoardBubble {};

}  // namespace Morvu::BubbleGameNS
