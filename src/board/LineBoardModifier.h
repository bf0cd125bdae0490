#pragma once
// Base of the modifiers that strike their bubbles one at a time.
#include <memory>
#include <vector>

#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// A strike along a line of bubbles, the laser's ray or the lightning's row: the source pops at once, then
/// one bubble every 0.02 s in list order, and the strike holds the round for at least 0.7 s however few
/// bubbles it reaches.
class BubbleSystem::LineBoardModifier : public BubbleSystem::BoardModifier {
public:
    /// The pause before each struck bubble (seconds).
    static constexpr float kStepDelay = 0.02f;
    /// The least time the strike lasts (seconds).
    static constexpr float kMinDuration = 0.7f;

    bool IsPositive() const override { return true; }

    /// The source, then the bubbles to strike in their order.
    std::vector<OnBoardBubble*> matchedBubble;

protected:
    /// The strike from its start to the modifier's completion.
    Engine::Routine StrikeCo(const std::shared_ptr<BoardModifier>& self);
    Engine::Routine RingWaitCo() override;
};

}  // namespace Morvu::BubbleGameNS
