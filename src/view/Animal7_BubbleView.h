#pragma once
// The view of a seven-cell animal.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a seven-cell animal: draws what its template shows.
class Animal7_BubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Animal_7; }
};

}  // namespace Morvu::BubbleGameNS
