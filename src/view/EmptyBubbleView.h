#pragma once
// The view of an empty (soap) bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of an empty (soap) bubble: draws what its template shows.
class EmptyBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Empty; }
};

}  // namespace Morvu::BubbleGameNS
