#pragma once
// The view of a three-hit iron bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a three-hit iron bubble: draws what its template shows.
class Iron3BubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Iron3; }
};

}  // namespace Morvu::BubbleGameNS
