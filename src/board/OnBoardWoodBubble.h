#pragma once
// The board record of a wooden bubble.
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// The board record of a wooden bubble.
class OnBoardWoodBubble : public OnBoardBubble {};

}  // namespace Morvu::BubbleGameNS
