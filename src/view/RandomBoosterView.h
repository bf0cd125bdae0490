#pragma once
// The view of a random booster.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a random booster: draws what its template shows.
class RandomBoosterView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::RandomBooster; }
};

}  // namespace Morvu::BubbleGameNS
