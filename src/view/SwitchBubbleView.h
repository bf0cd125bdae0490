#pragma once
// The view of a switch bubble.
#include "view/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a switch bubble: draws what its template shows.
class SwitchBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Switch; }
};

}  // namespace Morvu::BubbleGameNS
