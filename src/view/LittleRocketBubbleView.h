#pragma once
// The view of a little rocket.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a little rocket: draws what its template shows.
class LittleRocketBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::LittleSpirit; }
};

}  // namespace Morvu::BubbleGameNS
