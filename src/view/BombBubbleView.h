#pragma once
// The view of a bomb.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a bomb: draws what its template shows.
class BombBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Bomb; }
};

}  // namespace Morvu::BubbleGameNS
