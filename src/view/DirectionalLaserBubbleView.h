#pragma once
// The view of a directional laser.
#include "board/IBubbleIdleAnimation.h"
#include "view/OverlaidBubbleView.h"

namespace Engine {
class Animation;
}

namespace Morvu::BubbleGameNS {

/// The view of a directional laser: its turning part shows the direction the laser fires in, with the web
/// and cloud overlays.
class DirectionalLaserBubbleView : public CloudWebBubbleView, public IBubbleIdleAnimation {
public:
    Engine::Transform* AnimatedPart() override { return m_ctrlTransform; }
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::DirectionalLaser; }
    /// Plays and stops the idle animation's default clip.
    void PlayIdleAnimation() override;
    void StopIdleAnimation() override;
    /// A pooled view stops its idle animation and turn, and stands upright again.
    void ResetState() override;

    /// The part that shows the laser's direction.
    Engine::Transform* m_ctrlTransform = nullptr;
    Engine::Transform* m_arrowTransform = nullptr;
    Engine::Animation* m_idleAnimation = nullptr;

protected:
    /// Points the turning part in the definition's direction: rotation r turns it to 360 - (60 r mod 360)
    /// degrees, unless the rules are turning it right now.
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
