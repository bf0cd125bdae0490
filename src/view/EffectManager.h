#pragma once
// The particle effects of the game scene.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class BubbleScoreEffectManager;
class ModifiedBubbleEffectManager;

/// Plays pooled particle effects at a position; changes no board state. Board-local positions for the effects
/// drawn on the board, world positions for the bursts. The pools and their effects come with the scene's
/// presentation; until then the requests are accepted and nothing is drawn.
class EffectManager : public Engine::Component {
public:
    EffectManager();
    ~EffectManager() override;

    // Board-local positions.
    void PlayColorMatch(Engine::Vector3 position, uint8_t color) {}
    void PlayChameleon(Engine::Vector3 position, uint8_t color) {}
    void PlayClone(Engine::Vector3 position) {}
    void PlayDirectionalLaser(Engine::Vector3 position, float angleDegrees) {}
    void PlayLightning(Engine::Vector3 position) {}
    // World positions.
    void PlaySoapBubbleBurstWorld(Engine::Vector3 position, bool withSound) {}
    void PlayIceBurstWorld(Engine::Vector3 position) {}
    void PlayWoodBurstWorld(Engine::Vector3 position) {}
    void PlayBubbleDropBurstWorld(Engine::Vector3 position, bool withSound) {}
    void PlayCloudBurstWorld(Engine::Vector3 position) {}
    void PlaySpiderWebBurstWorld(Engine::Vector3 position) {}
    void PlayInkSplashWorld(Engine::Vector3 position) {}
    void PlayTimboBurstWorld(Engine::Vector3 position) {}
    /// Scale 2.5 for a big bomb, else 2.0, with its sound.
    void PlayBombBurstWorld(Engine::Vector3 position, bool bigBomb) {}
    /// Clears the pools for a new level.
    void ResetState() {}

    std::unique_ptr<BubbleScoreEffectManager> m_bubbleScoreEffectManager;
    std::unique_ptr<ModifiedBubbleEffectManager> m_modifiedBubbleEffectManager;
};

}  // namespace Morvu::BubbleGameNS
