#pragma once
// The view of a lightning bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a lightning bubble: its template's picture, with the cloud and web overlays.
class LightningBubbleView : public CloudWebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Lightning; }
};

}  // namespace Morvu::BubbleGameNS
