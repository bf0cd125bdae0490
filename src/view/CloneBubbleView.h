#pragma once
// The view of a clone bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a clone bubble: its template's picture, with the web overlay.
class CloneBubbleView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::ColorClone; }
};

}  // namespace Morvu::BubbleGameNS
