/*
 * Switches the idle effect's object on before playing it, and does nothing when no idle particle
 * system is set.
 */
#include "shell/LevelEntryIndicator.h"

#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Morvu::LevelMapNS {

void LevelEntryIndicator::PlayIdleParticle() {
    if (!m_idleParticleSystem) return;
    m_idleParticleSystem->gameObject()->SetActive(true);
    m_idleParticleSystem->Play();
}

}  // namespace Morvu::LevelMapNS
