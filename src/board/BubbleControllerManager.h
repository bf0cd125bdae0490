#pragma once
// The stage switches of the special-bubble controllers.
#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// Runs the two stage switches of every round over the controller list.
class BubbleSystem::BubbleControllerManager {
public:
    void Init(BubbleSystem* bubbleSystem) { m_bubbleSystem = bubbleSystem; }
    /// Every controller that switches states, in list order, gets the stage.
    void ChangeState(int stage, int topRow);

    BubbleSystem* m_bubbleSystem = nullptr;
};

}  // namespace Morvu::BubbleGameNS
