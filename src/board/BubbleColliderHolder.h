#pragma once
// A board bubble's collider as the view pools hand it out.
#include <cstdint>

#include "board/BubblePattern.h"
#include "board/BubbleCollider.h"
#include "core/RecycledMemory.h"

namespace Morvu::BubbleGameNS {

/// A circle collider (pattern One, pooled) or a slate collider (pattern Flat3, made and destroyed each time).
class BubbleColliderHolder : public RecycledAllocation {
public:
    BubbleColliderHolder(BubblePattern::Type patternType, BubbleCollider* collider)
        : type(patternType), bubbleCollider(collider) {}

    /// Shows or hides the collider's object.
    void SetActive(bool active);

    BubblePattern::Type type;
    BubbleCollider* bubbleCollider;
    /// While idle in a pool: the pool's mark for the parent it waits under (0: the pool's own holder).
    uint32_t parkedPlace = 0;
};

}  // namespace Morvu::BubbleGameNS
