#pragma once
// The view of a two-hit iron bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a two-hit iron bubble: draws what its template shows.
class Iron2BubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Iron2; }
};

}  // namespace Morvu::BubbleGameNS
