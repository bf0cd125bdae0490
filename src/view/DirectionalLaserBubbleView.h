#pragma once
// The view of a directional laser.
#include "board/BubbleView.h"
#include "board/IBubbleIdleAnimation.h"

namespace Engine {
class Animation;
}

namespace Morvu::BubbleGameNS {

/// The view of a directional laser: its rotating part shows the direction the laser fires in.
class DirectionalLaserBubbleView : public BubbleView, public IBubbleIdleAnimation {
public:
    Engine::Transform* AnimatedPart() override { return m_ctrlTransform; }
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::DirectionalLaser; }
    /// Plays the idle animation when the view has one.
    void PlayIdleAnimation() override;
    /// A pooled view points east again.
    void ResetState() override;

    /// The part that shows the laser's direction.
    Engine::Transform* m_ctrlTransform = nullptr;
    Engine::Animation* m_idleAnimation = nullptr;

protected:
    /// Points the rotating part in the definition's direction.
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
