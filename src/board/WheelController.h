#pragma once
// The wheel bubbles that turn their ring between shots.
#include <vector>

#include "board/BubbleController.h"

namespace Morvu::BubbleGameNS {

/// Turns the rings of the wheels that a stage-1 switch hands it. The turning is the concrete controller's.
class BubbleSystem::WheelController : public BubbleSystem::BubbleController {
public:
    /// Turns the listed wheels; takes over the pooled list.
    virtual void ChangeBubbleState(std::vector<OnBoardBubble*>* bubbles) = 0;
};

}  // namespace Morvu::BubbleGameNS
