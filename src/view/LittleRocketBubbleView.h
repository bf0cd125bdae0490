#pragma once
// The view of a little-rocket bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a little-rocket bubble: its template's picture, with the web overlay.
class LittleRocketBubbleView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::LittleSpirit; }
};

}  // namespace Morvu::BubbleGameNS
