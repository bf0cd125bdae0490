#pragma once
// The ray of a directional laser.
#include "board/LineBoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Pops the laser with its burst, then strikes the bubbles of its ray one by one from the laser outward.
class BubbleSystem::DirectionalLaserBoardModifier : public BubbleSystem::LineBoardModifier {
public:
    void Start() override;
    EffectCauseReason CauseReason() const override { return EffectCauseReason::DirectionalLaser; }

protected:
    void PopSource(OnBoardBubble& source) override;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
