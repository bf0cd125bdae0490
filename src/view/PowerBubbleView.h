#pragma once
// The view of a power bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a power bubble: its template's picture, with the cloud and web overlays.
class PowerBubbleView : public CloudWebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Power; }
};

}  // namespace Morvu::BubbleGameNS
