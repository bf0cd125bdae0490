#pragma once
// The view of a wooden bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a wooden bubble: draws what its template shows.
class WoodBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Wood; }
};

}  // namespace Morvu::BubbleGameNS
