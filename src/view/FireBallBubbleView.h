#pragma once
// The view of a fireball.
#include "board/BubbleView.h"
#include "board/IShootableBubble.h"

namespace Engine {
class ParticleSystem;
}

namespace Morvu::BubbleGameNS {

/// The view of a fireball: its ball, and a trail of flames while it waits at the front of the turret.
class FireBallBubbleView : public BubbleView, public IShootableBubble {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::FireBall; }
    /// Starts and stops the trail.
    void PlayShootReadyEffect() override;
    void StopShootReadyEffect() override;
    /// Hides the ball and its trail; the level hides a fireball so when it is shot, before the full-screen
    /// fireball plays.
    void HideView();
    /// A pooled view's trail is stopped, cleared and shown again for its next use.
    void ResetState() override;

    Engine::ParticleSystem* m_trailParticleSystem = nullptr;
    Engine::Transform* m_viewTransform = nullptr;

protected:
    /// Shows the ball again.
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
