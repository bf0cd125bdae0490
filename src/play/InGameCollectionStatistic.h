#pragma once
// What a play collected from the board.
#include <array>
#include <cstdint>

#include "board/BubbleDef.h"
#include "board/BubbleKind.h"

namespace Morvu::BubbleGameNS {

/// Counts, per bubble kind, the board bubbles collected in the level being played.
class InGameCollectionStatistic {
public:
    /// One more board bubble of the definition's kind collected.
    void CollectOnBoardBubble(const BubbleDef& bubbleDef);
    int32_t GetCollectedOnboardBubbleCount(BubbleKind::Type type) const;
    /// A new level: nothing collected.
    void RestartStatistic() { m_collectedOnboardBubbles.fill(0); }

    std::array<int32_t, BubbleKind::LastIndex + 1> m_collectedOnboardBubbles{};
};

}  // namespace Morvu::BubbleGameNS
