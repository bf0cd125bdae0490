#pragma once
// The view of a smoke bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a smoke bubble: its template's picture, with the web overlay.
class SmokeBubbleView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Smoke; }
};

}  // namespace Morvu::BubbleGameNS
