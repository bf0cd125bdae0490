#pragma once
// The view of a smoke bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a smoke bubble: draws what its template shows.
class SmokeBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Smoke; }
};

}  // namespace Morvu::BubbleGameNS
