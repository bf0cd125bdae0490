#pragma once
// The black holes that open and close between shots.
#include <vector>

#include "board/BubbleController.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

/// Opens the closed black holes and closes the open ones that a stage-0 switch hands it: each view shrinks,
/// the state flips, and the view grows back showing its new state. The switch does not hold the round.
class BubbleSystem::BlackHoleController : public BubbleSystem::BubbleController {
public:
    static constexpr float kShrinkDuration = 0.1f;
    /// The pause between the shrink and the rebuilt view (seconds).
    static constexpr float kSwitchDelay = 0.11f;
    static constexpr float kGrowDuration = 0.15f;
    static constexpr float kShrunkScale = 0.5f;

    /// Starts the switch of the listed black holes; takes over the pooled list.
    void ChangeBubbleState(std::vector<OnBoardBubble*>* bubbles);
    Engine::Routine SwitchStateCo(std::vector<OnBoardBubble*>* bubbles);
};

}  // namespace Morvu::BubbleGameNS
