#pragma once
// The view of a directional laser.
#include "view/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a directional laser: draws what its template shows.
class DirectionalLaserBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::DirectionalLaser; }
};

}  // namespace Morvu::BubbleGameNS
