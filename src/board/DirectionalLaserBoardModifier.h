#pragma once
// The ray of a directional laser.
#include <vector>

#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Pops the laser at once, then strikes the bubbles of its ray one by one outward, and holds the round for a
/// minimum time however few bubbles the ray reaches.
class BubbleSystem::DirectionalLaserBoardModifier : public BubbleSystem::BoardModifier {
public:
    /// The pause before each bubble of the ray (seconds).
    static constexpr float kStepDelay = 0.02f;
    /// The least time the ray lasts (seconds).
    static constexpr float kMinDuration = 0.7f;

    void Start() override;
    EffectCauseReason CauseReason() const override { return EffectCauseReason::DirectionalLaser; }
    bool IsPositive() const override { return true; }

    /// The laser, then the bubbles of its ray from the laser outward.
    std::vector<OnBoardBubble*> matchedBubble;

protected:
    Engine::Routine RingWaitCo() override;
    void PopSource(OnBoardBubble& source) override;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
