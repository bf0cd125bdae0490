#pragma once
// A black hole swallowing the shot.
#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Draws the shot into the black hole along a shrinking spiral that follows the hole as it wobbles. The
/// modifier leaves the running list at once; a busy lock holds the system until the spiral ends.
class BubbleSystem::AbsorbBoardModifier : public BubbleSystem::BoardModifier {
public:
    static constexpr float kSpiralDuration = 0.6f;
    /// The shot's scale at the end of the spiral, as a share of the bubble scale.
    static constexpr float kEndScale = 0.1f;
    /// The carrier of the swallowed shot draws above the board's bubbles.
    static constexpr const char* kCarrierSortingLayer = "Default+1";
    static constexpr int kCarrierSortingOrder = 1;

    void Start() override;

    /// The shot being swallowed: already marked to be removed and without its spring.
    OnBoardBubble* playerBubble = nullptr;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
