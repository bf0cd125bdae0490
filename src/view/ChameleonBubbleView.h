#pragma once
// The view of a chameleon bubble.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a chameleon bubble: draws what its template shows.
class ChameleonBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Chameleon; }
};

}  // namespace Morvu::BubbleGameNS
