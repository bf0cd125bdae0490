#pragma once
// The chameleon rules.
#include <vector>

#include "board/BubbleController.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class OnBoardColorBubble;

/// Gives every visible chameleon colour bubble a new colour at the first stage switch of each round: the new
/// colour counts at once, the picture shrinks, changes and grows back.
class BubbleSystem::ColorBubbleController : public BubbleSystem::BubbleController {
public:
    /// Seconds of each half of the recolouring.
    static constexpr float kShrinkDuration = 0.15f;
    static constexpr float kGrowDuration = 0.15f;
    /// The picture's scale at the turn.
    static constexpr float kShrinkScale = 0.6f;

    /// Recolours the listed chameleons; takes over the pooled list and returns it when done.
    virtual void ChangeColorState(std::vector<OnBoardColorBubble*>* bubbles);

private:
    Engine::Routine ChangeColorStateCo(std::vector<OnBoardColorBubble*>* bubbles);
    /// Sets the base picture of each listed chameleon still on the board to `scale`.
    static void SetBaseScale(const std::vector<OnBoardColorBubble*>& bubbles, float scale);
};

}  // namespace Morvu::BubbleGameNS
