#pragma once
// The view of a bomb.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a bomb: its template's picture, with the web overlay.
class BombBubbleView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Bomb; }
};

}  // namespace Morvu::BubbleGameNS
