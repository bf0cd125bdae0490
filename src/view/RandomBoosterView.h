#pragma once
// The view of a random-booster bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a random-booster bubble: its template's picture, with the web overlay.
class RandomBoosterView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::RandomBooster; }
};

}  // namespace Morvu::BubbleGameNS
