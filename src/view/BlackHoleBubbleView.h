#pragma once
// The view of a black hole.
#include "view/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a black hole: draws what its template shows.
class BlackHoleBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::BlackHole; }
};

}  // namespace Morvu::BubbleGameNS
