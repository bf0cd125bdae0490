#pragma once
// The stage switches of the special-bubble controllers.
#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// Runs the two stage switches of every round: first every controller that switches states, in list order;
/// then, at stage 0, the chameleons, blockers and black holes of the visible rows, and at stage 1 the wheels,
/// each handed to its controller in a pooled list.
class BubbleSystem::BubbleControllerManager {
public:
    /// Takes the owner and looks up the chameleon, blocker, black-hole and wheel controllers.
    void Init(BubbleSystem* bubbleSystem);
    void ChangeState(int stage, int topRow);
    /// Chameleons, blockers and black holes whose row is not above `topRow`.
    void ChangeState_0(int topRow);
    /// Wheels whose row is not above `topRow`.
    void ChangeState_1(int topRow);

    BubbleSystem* m_bubbleSystem = nullptr;
    ColorBubbleController* m_colorBubbleController = nullptr;
    BubbleBlockerController* m_blockerController = nullptr;
    BlackHoleController* m_blackHoleController = nullptr;
    WheelController* m_wheelController = nullptr;
};

}  // namespace Morvu::BubbleGameNS
