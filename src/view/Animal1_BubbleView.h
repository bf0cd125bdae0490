#pragma once
// The view of a one-cell animal.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a one-cell animal: draws what its template shows.
class Animal1_BubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Animal_1; }
};

}  // namespace Morvu::BubbleGameNS
