#pragma once
// The view of a tint bomb.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a tint bomb: draws what its template shows.
class TintBombView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::TintBomb; }
};

}  // namespace Morvu::BubbleGameNS
