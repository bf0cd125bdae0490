#pragma once
// The view of a wheel.
#include "view/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a wheel: draws what its template shows.
class WheelBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Wheel; }
};

}  // namespace Morvu::BubbleGameNS
