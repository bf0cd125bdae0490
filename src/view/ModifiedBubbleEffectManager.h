#pragma once
// The bursts of modified bubbles.

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// Plays the burst of a modified bubble at it. The burst's look comes with the scene's presentation; until
/// then nothing is drawn.
class ModifiedBubbleEffectManager {
public:
    void PlayBurstEffect(OnBoardBubble& bubble) {}
};

}  // namespace Morvu::BubbleGameNS
