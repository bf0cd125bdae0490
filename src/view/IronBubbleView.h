#pragma once
// The view of an iron bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of an iron bubble: draws what its template shows.
class IronBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Iron; }
};

}  // namespace Morvu::BubbleGameNS
