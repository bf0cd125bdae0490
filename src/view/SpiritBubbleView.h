#pragma once
// The view of a spirit bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a spirit bubble: draws what its template shows.
class SpiritBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Spirit; }
};

}  // namespace Morvu::BubbleGameNS
