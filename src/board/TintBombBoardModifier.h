#pragma once
// The tint bomb: recolours its surroundings.
#include <vector>

#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Turns the coloured bubbles around the tint bomb into one colour visible on the board and pops the bomb.
/// It pops nothing else: whether the recoloured bubbles match is left to the next shot.
class BubbleSystem::TintBombBoardModifier : public BubbleSystem::BoardModifier {
public:
    static constexpr float kPushStrength = 250.0f;

    void Start() override;
    EffectCauseReason CauseReason() const override { return EffectCauseReason::Tint; }
    bool IsPositive() const override { return true; }

    /// The source, then the coloured bubbles around it.
    std::vector<OnBoardBubble*> matchedBubble;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
