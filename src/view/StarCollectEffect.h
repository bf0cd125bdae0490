#pragma once
// The star that flies to the score bar when a star is earned.
#include "engine/kernel/Component.h"

namespace Engine {
class Animation;
class ParticleSystem;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// The flying star: its sprite, the particles it bursts into on arrival and its intro animation.
class StarCollectEffect : public Engine::Component {
public:
    Engine::Transform* m_transform = nullptr;
    Engine::SpriteRenderer* m_renderer = nullptr;
    Engine::ParticleSystem* m_particleOnReach = nullptr;
    /// The intro, played once before the star flies.
    Engine::Animation* m_animator = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
