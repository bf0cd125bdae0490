#pragma once
// The rainbow: pops every colour group around it.
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "board/BaseColorMatchBoardModifier.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// Pops the rainbow, then the groups of every colour connected to it, ring by ring outward.
class BubbleSystem::RainbowBoardModifier : public BubbleSystem::BaseColorMatchBoardModifier {
public:
    static constexpr float kRingDelay = 0.08f;

    /// One bubble the rainbow reaches: its distance when found and the colour it was found through (0 for
    /// the rainbow itself).
    struct Data {
        int32_t distance = 0;
        OnBoardBubble* bubble = nullptr;
        int32_t color = 0;
    };

    struct PointHash {
        size_t operator()(Engine::Vector2Int p) const {
            return std::hash<int64_t>()((static_cast<int64_t>(p.x) << 32) ^ static_cast<uint32_t>(p.y));
        }
    };

    void Start() override;
    EffectCauseReason CauseReason() const override { return EffectCauseReason::Rainbow; }
    bool IsPositive() const override { return true; }
    /// The peel check of entry `index`: next to the rainbow everything pops; farther away a two-layer bubble
    /// loses the layer of the colour it was found through and stays (true).
    bool PeelColorLayer(int index);
    bool PeelQueuedLayer(OnBoardBubble&, int32_t peelIndex) override { return PeelColorLayer(peelIndex); }

    std::vector<Data> bubbles;
    /// The cells already entered.
    std::unordered_set<Engine::Vector2Int, PointHash> positionSet;

protected:
    Engine::Routine RingWaitCo() override;
    void QueueRingBubble(const RingEntry& entry) override;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
