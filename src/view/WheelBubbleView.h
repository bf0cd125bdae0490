#pragma once
// The view of a wheel.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a wheel: its body turns while the ring of bubbles around it moves on by one cell.
class WheelBubbleView : public WebBubbleView {
public:
    Engine::Transform* AnimatedPart() override { return m_bodyTransform; }
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Wheel; }
    /// The body stops turning and stands straight again as well.
    void ResetState() override;

    Engine::Transform* m_bodyTransform = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
