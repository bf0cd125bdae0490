#pragma once
// The fireball shot's darkened stage and fire burst.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "view/EffectManager.h"

namespace Engine {
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// When the player shoots a fireball the stage darkens and a fire burst plays at the turret, pointing along
/// the shot. One per game scene; a second shot while it runs changes nothing.
class FireballEffect : public Engine::Component, public IEffectResetState {
public:
    /// The darkening's alpha and its fades, in seconds.
    static constexpr float kDarkAlpha = 0.8f;
    static constexpr float kFadeDuration = 0.25f;
    /// Seconds the fire plays before the stage brightens again.
    static constexpr float kFireHold = 0.8f;
    static constexpr const char* kSoundName = "fireball";

    /// Builds the effect with its fire particles and darkening under `parent`.
    static FireballEffect* Create(Engine::Transform* parent);

    /// Plays from a world position along a planar direction; ignored while running.
    void PlayEffect(BubbleGame* bubbleGame, Engine::Vector3 sourcePos, Engine::Vector2 dir);
    /// Stops at once and hides everything.
    void ResetState() override;
    bool m_isEffectRunning() const { return m_running; }

    Engine::ParticleSystem* m_effectPS = nullptr;
    /// A one-unit square stretched over the stage.
    Engine::SpriteRenderer* m_backgroundRenderer = nullptr;
    bool m_isLayout = false;

protected:
    void Awake() override;

private:
    Engine::Routine PlayCo(BubbleGame* bubbleGame, Engine::Vector3 sourcePos, Engine::Vector2 dir);
    void HideAll();
    bool m_running = false;
};

}  // namespace Morvu::BubbleGameNS
