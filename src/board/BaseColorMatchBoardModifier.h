#pragma once
// Base of the modifiers whose queue entries may peel a colour layer off instead of popping.
#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Marks the colour match and the rainbow: their entries carry a peel check that the colour processor runs
/// before it pops a bubble.
class BubbleSystem::BaseColorMatchBoardModifier : public BubbleSystem::BoardModifier {};

}  // namespace Morvu::BubbleGameNS
