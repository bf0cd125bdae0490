#pragma once
// The marker on the current level's entry of the map.
#include "engine/kernel/Component.h"

namespace Engine {
class RectTransform;
class ParticleSystem;
}  // namespace Engine

namespace Morvu::LevelMapNS {

class LevelEntryIndicator : public Engine::Component {
public:
    /// Moved by the map onto an entry (canvas pixels in the map content).
    Engine::RectTransform* m_transform = nullptr;
    /// Set by the map while it moves the indicator.
    bool m_isMoving = false;
    Engine::ParticleSystem* m_idleParticleSystem = nullptr;
    Engine::ParticleSystem* m_particleSystemBurst = nullptr;

    void PlayIdleParticle();
};

}  // namespace Morvu::LevelMapNS
