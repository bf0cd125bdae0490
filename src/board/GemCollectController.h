#pragma once
// The gems collected from the board.
#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// Takes gem bubbles off the board in a level whose goal is collecting gems. The gem's flight to the goal
/// counter comes with the goal display; until then the gem's view goes at once.
class BubbleSystem::GemCollectController {
public:
    void Init(BubbleSystem* bubbleSystem) { m_bubbleSystem = bubbleSystem; }
    /// Takes the gem bubble off the board.
    void CollectGem(OnBoardBubble& bubble);
    /// Cancels every running flight.
    void ResetState() {}

    BubbleSystem* m_bubbleSystem = nullptr;
};

}  // namespace Morvu::BubbleGameNS
