#pragma once
// Base of the modifiers whose queue entries may peel a colour layer off instead of popping.
#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Marks the colour match and the rainbow: their entries carry a peel check that the colour processor runs
/// before it pops a bubble, and their source bursts with the modifier's cause as it pops.
class BubbleSystem::BaseColorMatchBoardModifier : public BubbleSystem::BoardModifier {
public:
    bool IsColorMatch() const final { return true; }

protected:
    void PopSource(OnBoardBubble& source) override;
    /// A two-layer bubble loses one layer and stays: its cloud comes off, the outer colour gives way to the
    /// pigment when it is `matchedColor`, the pigment goes. Always true: the entry is handled.
    bool PeelLayer(OnBoardBubble& bubble, int matchedColor);
};

}  // namespace Morvu::BubbleGameNS
