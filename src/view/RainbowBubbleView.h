#pragma once
// The view of a rainbow bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a rainbow bubble: draws what its template shows.
class RainbowBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Rainbow; }
};

}  // namespace Morvu::BubbleGameNS
