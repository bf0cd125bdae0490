#pragma once
// The view of a black hole.
#include "board/BubbleView.h"

namespace Engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// The view of a black hole. One that opens and closes by itself shows the open or the closed picture, with
/// its swirl only while open; any other shows the plain picture with its swirl. The rules shrink the picture
/// and grow it again around a switch.
class BlackHoleBubbleView : public BubbleView {
public:
    Engine::Transform* AnimatedPart() override;
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::BlackHole; }
    /// A pooled view stops the picture's animation and shows it at full size again.
    void ResetState() override;

    Engine::SpriteRenderer* m_renderer = nullptr;
    Engine::ParticleSystem* m_onParticle = nullptr;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
