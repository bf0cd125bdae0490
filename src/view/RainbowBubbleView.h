#pragma once
// The view of a rainbow bubble.
#include "board/BubbleView.h"
#include "board/IShootableBubble.h"

namespace Engine {
class ParticleSystem;
}

namespace Morvu::BubbleGameNS {

/// The view of a rainbow bubble: its template's picture, sparkling while it waits at the front of the turret.
class RainbowBubbleView : public BubbleView, public IShootableBubble {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Rainbow; }
    /// Starts and stops the sparkle.
    void PlayShootReadyEffect() override;
    void StopShootReadyEffect() override;
    /// A pooled view's sparkle is stopped and cleared.
    void ResetState() override;

    Engine::ParticleSystem* m_boosterReadyParticleSystem = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
