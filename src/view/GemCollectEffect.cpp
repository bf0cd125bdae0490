/*
 * Points a cloned flying gem's links at the clone's own parts, so that it does not drive those of
 * the original.
 */
#include "view/GemCollectEffect.h"

#include "engine/anim/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

void GemCollectEffect::OnCloned(const Engine::CloneMap& map) {
    m_transform = map.Remap(m_transform);
    m_renderer = map.Remap(m_renderer);
    m_particleSystem = map.Remap(m_particleSystem);
    m_animation = map.Remap(m_animation);
}

}  // namespace Morvu::BubbleGameNS
