#pragma once
// The view of a wooden bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a wooden bubble: its template's picture, with the cloud and web overlays.
class WoodBubbleView : public CloudWebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Wood; }
};

}  // namespace Morvu::BubbleGameNS
