#pragma once
// The board record of an empty (soap) bubble.
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// The board record of an empty (soap) bubble.
class OnBoardEmptyBubble : public OnBoardBubble {};

}  // namespace Morvu::BubbleGameNS
