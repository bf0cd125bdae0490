#pragma once
// The view of a three-cell animal.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a three-cell animal: draws what its template shows.
class Animal3_BubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Animal_3; }
};

}  // namespace Morvu::BubbleGameNS
