#pragma once
// The particle effects of the game scene and the scene's other effect parts.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "view/RecycleParticlePool.h"

namespace Morvu::BubbleGameNS {

class BoosterFullHintEffect;
class BubbleGame;
class BubbleScoreEffectManager;
class ModifiedBubbleEffectManager;
class NumberToastEffectManager;

/// An effect part the manager resets with the level (the fire-ball shot's effect).
class IEffectResetState {
public:
    virtual ~IEffectResetState() = default;
    virtual void ResetState() = 0;
};

/// The one object through which the board's rules and the level reach every short effect: fourteen particle
/// pools, the floating score numbers and toasts, the booster-full hints and the modified-bubble bursts.
/// Board-local effects go under the board's effect container and scroll with the board; world effects go
/// under the bubble system's root and stay where they started. Effects change nothing of the game.
/// A manager added without its parts builds the game's own set (EffectLibrary) when it wakes.
class EffectManager : public Engine::Component {
public:
    EffectManager();
    ~EffectManager() override;

    // Board-local positions.
    void PlayColorMatch(Engine::Vector3 position, uint8_t color);
    void PlayChameleon(Engine::Vector3 position, uint8_t color);
    void PlayClone(Engine::Vector3 position);
    void PlayDirectionalLaser(Engine::Vector3 position, float angleDegrees);
    void PlayLightning(Engine::Vector3 position);
    // World positions.
    void PlayColorMatchWorld(Engine::Vector3 position, uint8_t color);
    /// Under the board's effect container at a world position: it starts there and then scrolls with the board.
    void PlayCloneWorld(Engine::Vector3 position);
    void PlaySoapBubbleBurstWorld(Engine::Vector3 position, bool withSound);
    void PlayIceBurstWorld(Engine::Vector3 position);
    void PlayWoodBurstWorld(Engine::Vector3 position);
    void PlayBubbleDropBurstWorld(Engine::Vector3 position, bool withSound);
    void PlayCloudBurstWorld(Engine::Vector3 position);
    void PlaySpiderWebBurstWorld(Engine::Vector3 position);
    void PlayInkSplashWorld(Engine::Vector3 position);
    void PlayTimboBurstWorld(Engine::Vector3 position);
    /// Scale 2.5 for a big bomb, else 2.0, with its sound.
    void PlayBombBurstWorld(Engine::Vector3 position, bool bigBomb);
    /// A new level: the pools that must not outlive the level stop, the hints hide, the bursts and toasts go.
    /// Ink splashes, chameleon bursts and drop bursts play to their end.
    void ResetState();

    /// The fourteen pools in their field order.
    std::array<RecycleParticlePool*, 14> Pools() const;

    /// Idle copies made ahead per frame, at most, for the pools that play once per bubble.
    static constexpr int kReservePerFrame = 24;
    /// The pools whose effect plays once per bubble (a pop, a landing) and the score numbers keep as many
    /// idle copies as the largest board of the scene has bubbles, made a few a frame while the board stands,
    /// so that a chain or a fall of hundreds takes them from the pool.
    void ReserveForBoard(int bubbles);

    BubbleGame* m_bubbleGame = nullptr;
    RecycleParticlePool* m_colorMatchPool = nullptr;
    RecycleParticlePool* m_woodBreakPool = nullptr;
    RecycleParticlePool* m_directionalLaserPool = nullptr;
    RecycleParticlePool* m_lightningPool = nullptr;
    RecycleParticlePool* m_cloudBreakPool = nullptr;
    RecycleParticlePool* m_clonePool = nullptr;
    RecycleParticlePool* m_spiderWebPool = nullptr;
    RecycleParticlePool* m_icePool = nullptr;
    RecycleParticlePool* m_soapBubblePool = nullptr;
    RecycleParticlePool* m_timboPool = nullptr;
    RecycleParticlePool* m_bombPool = nullptr;
    RecycleParticlePool* m_inkPool = nullptr;
    RecycleParticlePool* m_chameleonPool = nullptr;
    RecycleParticlePool* m_bubbleDropBurstPool = nullptr;
    BoosterFullHintEffect* m_comboHintFullEffect = nullptr;
    BoosterFullHintEffect* m_collectFullHintEffect = nullptr;
    BubbleScoreEffectManager* m_bubbleScoreEffectManager = nullptr;
    ModifiedBubbleEffectManager* m_modifiedBubbleEffectManager = nullptr;
    NumberToastEffectManager* m_numberToastEffectManager = nullptr;
    /// The fire-ball shot's effect; reset with the others when the scene has one.
    IEffectResetState* m_fireBallEffect = nullptr;
    Engine::Transform* m_boardTransform = nullptr;
    Engine::Transform* m_worldTransform = nullptr;
    /// The rising pops shared by the pools of bubble bursts.
    std::unique_ptr<PopSoundChain> m_popSoundChain;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// Takes a particle for a world effect: under the world root at `position`.
    RecycleParticle* GetWorld(RecycleParticlePool* pool, Engine::Vector3 position);
    /// Takes a particle for a board effect: under the board's container at the board-local `position`.
    RecycleParticle* GetBoard(RecycleParticlePool* pool, Engine::Vector3 position);
    /// A world effect with its scale, offering the pool's sound when `withSound`.
    void PlayWorld(RecycleParticlePool* pool, Engine::Vector3 position, float scale, bool withSound);
    static void SetScale(RecycleParticle& particle, float scale);
    void TintColorMatch(RecycleParticle& particle, uint8_t color) const;
};

}  // namespace Morvu::BubbleGameNS
