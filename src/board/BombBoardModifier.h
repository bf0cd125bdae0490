#pragma once
// The blast of a bomb or a big bomb.
#include <vector>

#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Pops the bomb one frame after it fires, then the bubbles around it ring by ring outward by hex distance.
/// What a ring's strike does to each bubble is left to the processor chain, so a bomb in the ring goes off in
/// turn.
class BubbleSystem::BombBoardModifier : public BubbleSystem::BoardModifier {
public:
    static constexpr float kRingDelay = 0.08f;
    /// The push on the bubbles around a bomb fired from the booster bar, and around one on the board.
    static constexpr float kBoosterPushStrength = 250.0f;
    static constexpr float kBoardPushStrength = 200.0f;

    void Start() override;
    EffectCauseReason CauseReason() const override { return EffectCauseReason::Bomb; }
    bool IsPositive() const override { return true; }

    /// The bomb, then the bubbles its blast reaches.
    std::vector<OnBoardBubble*> matchedBubble;

protected:
    Engine::Routine RingWaitCo() override;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
