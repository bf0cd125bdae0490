#pragma once
// The colour match: pops a same-colour group ring by ring from the shot.
#include <vector>

#include "board/BaseColorMatchBoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Pops the matched group outward from its source, the rings coming ever faster until one comes each frame.
class BubbleSystem::ColorMatchBoardModifier : public BubbleSystem::BaseColorMatchBoardModifier {
public:
    static constexpr float kStartDelay = 0.05f;
    static constexpr float kFirstRingDelay = 0.06f;

    void Start() override;
    EffectCauseReason CauseReason() const override { return EffectCauseReason::ColorMatch; }
    bool IsPositive() const override { return true; }
    /// The peel check of a queued bubble: a two-layer bubble loses the layer that matched and stays (true).
    bool PeelColorLayer(OnBoardBubble& bubble);
    bool PeelQueuedLayer(OnBoardBubble& bubble, int32_t) override { return PeelColorLayer(bubble); }

    std::vector<OnBoardBubble*> matchedBubble;

protected:
    Engine::Routine RingWaitCo() override;
    void QueueRingBubble(const RingEntry& entry) override;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);

    float m_delay = kFirstRingDelay;
};

}  // namespace Morvu::BubbleGameNS
