#pragma once
// The strike of a lightning bubble across its row.
#include <vector>

#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Pops the lightning at once, then strikes the bubbles of its row one by one, nearest columns first, and
/// holds the round for a minimum time. A lightning shot that never attached only loses its view.
class BubbleSystem::LightningBoardModifier : public BubbleSystem::BoardModifier {
public:
    /// The pause before each struck bubble (seconds).
    static constexpr float kStepDelay = 0.02f;
    /// The least time the strike lasts (seconds).
    static constexpr float kMinDuration = 0.7f;

    LightningBoardModifier(std::vector<OnBoardBubble*> bubbles, OnBoardBubble* source);

    /// Starts the strike on the bubble system.
    void Start() override;
    EffectCauseReason CauseReason() const override { return EffectCauseReason::Lightening; }
    bool IsPositive() const override { return true; }

    /// The lightning, then the bubbles of its row.
    std::vector<OnBoardBubble*> matchedBubble;

protected:
    Engine::Routine RingWaitCo() override;
    void PopSource(OnBoardBubble& source) override;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
