#pragma once
// The view of a clone bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a clone bubble: draws what its template shows.
class CloneBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::ColorClone; }
};

}  // namespace Morvu::BubbleGameNS
