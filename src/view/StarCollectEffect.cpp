/*
 * Passes the four pointers of a cloned star through the clone map, so the copy works with the
 * map's counterparts, not the source's.
 */
#include "view/StarCollectEffect.h"

#include "engine/anim/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

void StarCollectEffect::OnCloned(const Engine::CloneMap& map) {
    m_transform = map.Remap(m_transform);
    m_renderer = map.Remap(m_renderer);
    m_particleOnReach = map.Remap(m_particleOnReach);
    m_animator = map.Remap(m_animator);
}

}  // namespace Morvu::BubbleGameNS
