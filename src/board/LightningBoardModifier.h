#pragma once
// The strike of a lightning bubble across its row.
#include <vector>

#include "board/LineBoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Pops the lightning, then strikes the bubbles of its row one by one, nearest columns first. A lightning
/// shot that never attached only loses its view.
class BubbleSystem::LightningBoardModifier : public BubbleSystem::LineBoardModifier {
public:
    LightningBoardModifier(std::vector<OnBoardBubble*> bubbles, OnBoardBubble* source);

    /// Starts the strike on the bubble system.
    void Start() override;
    EffectCauseReason CauseReason() const override { return EffectCauseReason::Lightening; }

protected:
    void PopSource(OnBoardBubble& source) override;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
