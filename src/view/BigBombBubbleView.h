#pragma once
// The view of a big bomb.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a big bomb: draws what its template shows.
class BigBombBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::BigBomb; }
};

}  // namespace Morvu::BubbleGameNS
