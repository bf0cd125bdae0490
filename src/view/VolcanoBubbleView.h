#pragma once
// The view of a volcano.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a volcano: draws what its template shows.
class VolcanoBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Volcano; }
};

}  // namespace Morvu::BubbleGameNS
