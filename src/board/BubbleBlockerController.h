#pragma once
// The blockers of the board.
#include <vector>

#include "board/BubbleController.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

/// Opens the closed blockers and closes the open ones that a stage-0 switch hands it, with a short frame
/// sequence on their overlays. The new state counts at once; the sequence is only the picture and does not
/// hold the round.
class BubbleSystem::BubbleBlockerController : public BubbleSystem::BubbleController {
public:
    /// The whole frame sequence of one toggle, whatever the number of frames (seconds).
    static constexpr float kSequenceDuration = 0.15f;

    /// Toggles every listed blocker and moves its collider to the layer of its new state; takes over the
    /// pooled list.
    void ChangeBubbleState(std::vector<OnBoardBubble*>* bubbles);
    /// Shows the registry's blocker frames on the listed overlays, toward open or toward closed; takes over
    /// the pooled list.
    Engine::Routine ChangeBlockerStateCo(std::vector<OnBoardBubble*>* bubbles, bool toOpen);
};

}  // namespace Morvu::BubbleGameNS
