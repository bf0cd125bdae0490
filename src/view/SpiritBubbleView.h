#pragma once
// The view of a spirit bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a spirit bubble: its template's picture, with the web overlay.
class SpiritBubbleView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Spirit; }
};

}  // namespace Morvu::BubbleGameNS
