#pragma once
// The gem that flies from its bubble to the goal counter.
#include "engine/kernel/Component.h"

namespace Engine {
class Animation;
class ParticleSystem;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// The flying gem: its picture, a short animation when it takes off and a burst of particles when it
/// reaches the counter.
class GemCollectEffect : public Engine::Component {
public:
    Engine::Transform* m_transform = nullptr;
    Engine::SpriteRenderer* m_renderer = nullptr;
    Engine::ParticleSystem* m_particleSystem = nullptr;
    Engine::Animation* m_animation = nullptr;

protected:
    void Awake() override { m_transform = &transform(); }
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
