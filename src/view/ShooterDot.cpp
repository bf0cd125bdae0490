/*
 * Points a cloned dot at its own sprite renderer, not the template's.
 */
#include "view/ShooterDot.h"

#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

void ShooterDot::OnCloned(const Engine::CloneMap& map) { m_spriteRenderer = map.Remap(m_spriteRenderer); }

}  // namespace Morvu::BubbleGameNS
