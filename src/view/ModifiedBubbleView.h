#pragma once
// The view of a modified bubble.
#include "view/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a modified bubble: draws what its template shows.
class ModifiedBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Modified; }
};

}  // namespace Morvu::BubbleGameNS
