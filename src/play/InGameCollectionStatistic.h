#pragma once
// What a play collected from the board and shot, and what the live features collect of it.
#include <array>
#include <cstdint>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleKind.h"

namespace Morvu::BubbleGameNS {

/// Counts, per bubble kind, the board bubbles collected and the bubbles shot in the level being played, and
/// keeps the kinds that a live feature collects in this level. The goal and the revive panel read it; the
/// collection hand-over gives its counts to the live features after a won level.
class InGameCollectionStatistic {
public:
    static constexpr size_t kKindCount = BubbleKind::LastIndex + 1;
    /// The booster kinds, in the order they are handed over.
    static constexpr std::array<BubbleKind::Type, 4> s_boosterNames = {
        BubbleKind::Type::FireBall, BubbleKind::Type::BigBomb, BubbleKind::Type::Lightning, BubbleKind::Type::Rainbow};

    /// One more board bubble of the definition's kind collected (popped, destroyed by an effect, dropped).
    void CollectOnBoardBubble(const BubbleDef& bubbleDef);
    /// One more bubble of the definition's kind shot.
    void CollectShootBubble(const BubbleDef& bubbleDef);
    int32_t GetCollectedOnboardBubbleCount(BubbleKind::Type type) const;
    int32_t GetCollectedShootBubbleCount(BubbleKind::Type type) const;
    /// Adds the kind to the board or the shot list, once.
    void AddOnboardBubbleCollectTarget(BubbleKind::Type type);
    void AddShootBubbleCollectTarget(BubbleKind::Type type);
    /// Every colour bubble collected from the board counts for a live feature.
    void AddAnyOnboardColorBubbleCollectTarget();
    /// Every booster kind shot counts for a live feature.
    void AddAnyBoosterCollectTarget();
    /// A new level: nothing counted, no kinds listed; the any-booster flag is set, the any-colour flag stays.
    void RestartStatistic();
    /// Something of a listed kind was collected or shot.
    bool HasAnyCollected() const;
    /// The shots of the listed booster kinds.
    int32_t GetCollectedBoosterCount() const;

    bool m_collectAnyBooster() const { return m_isCollectAnyBooster; }
    bool m_collectAnyOnBoardColorBubble() const { return m_isCollectAnyOnBoardColorBubble; }

    std::array<int32_t, kKindCount> m_collectedOnboardBubbles{};
    std::vector<BubbleKind::Type> m_onboardBubbleShouldCollectList;
    std::array<int32_t, kKindCount> m_collectedShootBubbles{};
    std::vector<BubbleKind::Type> m_shootBubbleShouldCollectList;

private:
    bool m_isCollectAnyBooster = false;
    bool m_isCollectAnyOnBoardColorBubble = false;
};

}  // namespace Morvu::BubbleGameNS
