#pragma once
// The view of an ice bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of an ice bubble: draws what its template shows.
class IceBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Ice; }
};

}  // namespace Morvu::BubbleGameNS
