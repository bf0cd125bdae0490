#pragma once
// The modified bubbles that flip between giving and taking a shot.
#include <list>
#include <vector>

#include "board/BubbleController.h"
#include "board/IChangeState.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

/// At each stage-0 switch flips the visible modified bubbles between adding a shot and taking one, with a
/// squeeze of their views that holds the round while it plays.
class BubbleSystem::ModifiedBubbleController : public BubbleSystem::BubbleController,
                                               public BubbleSystem::IChangeState {
public:
    static constexpr float kFlipDuration = 0.3f;
    /// The view's scale at the middle of the flip.
    static constexpr float kSqueezedScale = 0.5f;
    static constexpr float kOldShrinkDuration = 0.1f;
    static constexpr float kOldSwitchDelay = 0.11f;
    static constexpr float kOldGrowDuration = 0.15f;

    /// Stage 0: starts the flip of the modified bubbles whose row is not above `topRow`.
    bool ChangeBubbleState(int stage, int topRow) override;
    /// The flip: the state changes in its first frame, the view is rebuilt at its middle; takes over the
    /// pooled list.
    Engine::Routine SwitchStateCo(std::vector<OnBoardBubble*>* bubbles);
    /// The older flip: shrink, flip, rebuild and grow back.
    Engine::Routine SwitchStateCoOld(std::list<OnBoardBubble*> bubbles);
};

}  // namespace Morvu::BubbleGameNS
