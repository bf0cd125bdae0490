#pragma once
// The chameleon bubbles that change colour between shots.
#include <vector>

#include "board/BubbleController.h"

namespace Morvu::BubbleGameNS {

class OnBoardColorBubble;

/// Recolours the chameleons that a stage-0 switch hands it. The recolouring is the concrete controller's.
class BubbleSystem::ColorBubbleController : public BubbleSystem::BubbleController {
public:
    /// Recolours the listed chameleons; takes over the pooled list.
    virtual void ChangeColorState(std::vector<OnBoardColorBubble*>* bubbles) = 0;
};

}  // namespace Morvu::BubbleGameNS
