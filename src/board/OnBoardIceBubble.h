#pragma once
// The board record of an ice bubble.
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// The board record of an ice bubble.
class OnBoardIceBubble : public OnBoardBubble {};

}  // namespace Morvu::BubbleGameNS
