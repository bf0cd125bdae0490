#pragma once
// The view of a lightning bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a lightning bubble: draws what its template shows.
class LightningBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Lightning; }
};

}  // namespace Morvu::BubbleGameNS
