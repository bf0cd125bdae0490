#pragma once
// The view of a tint bomb.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a tint bomb: its template's picture, with the web overlay.
class TintBombView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::TintBomb; }
};

}  // namespace Morvu::BubbleGameNS
