/*
 * Remaps a cloned coin's references, so that it uses its own animator and sprite.
 */
#include "data/CoinFlyer.h"

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu {

void CoinFlyer::OnCloned(const Engine::CloneMap& map) {
    m_animation = map.Remap(m_animation);
    m_renderer = map.Remap(m_renderer);
}

}  // namespace Morvu
