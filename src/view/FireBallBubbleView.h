#pragma once
// The view of a fireball.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a fireball: draws what its template shows.
class FireBallBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::FireBall; }
};

}  // namespace Morvu::BubbleGameNS
