#pragma once
// The view of a power bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a power bubble: draws what its template shows.
class PowerBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Power; }
};

}  // namespace Morvu::BubbleGameNS
