#pragma once
// The bursts of modified bubbles and the trails of colour shots.
#include <memory>
#include <vector>

#include "engine/kernel/Component.h"
#include "view/EffectQueue.h"

namespace Engine {
class Animator;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleView;
class ModifiedBubbleEffectManager;
class OnBoardBubble;

/// One burst: a plus or minus sign animated by its animator, with particles the animation starts.
class ModifiedBubbleBurstEffect : public Engine::Component {
public:
    /// The share of the burst animation at which it lets the particles go.
    static constexpr float kBurstAt = 0.3f;

    ModifiedBubbleBurstEffect() = default;
    ModifiedBubbleBurstEffect(const ModifiedBubbleBurstEffect& other) = default;

    /// Shows the sign (plus when `isAdd`) and runs the burst until its animation and particles are over.
    void PlayAnimation(ModifiedBubbleEffectManager* manager, bool isAdd);
    void PlayBurst();
    void StopAnimation() { StopAllRoutines(); }

    Engine::ParticleSystem* m_burstParticleSystem = nullptr;
    Engine::SpriteRenderer* m_renderer = nullptr;
    Engine::Animator* m_animation = nullptr;

protected:
    /// The animation's particle moment: PlayBurst once the animation passes kBurstAt.
    void LateUpdate() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine BurstCo(ModifiedBubbleEffectManager* manager);
    bool m_burstPlayed = false;
};

/// Shows a burst with the sign of a popped modified bubble at its cell. Bursts are made per use.
class ModifiedBubbleEffectManager : public Engine::Component {
public:
    void PlayBurstEffect(OnBoardBubble& bubble);
    void OnBurstEffectCompleted(ModifiedBubbleBurstEffect* effect);
    /// Stops and destroys every live burst.
    void ResetState();

    ModifiedBubbleBurstEffect* m_burstEffectTemplate = nullptr;
    Engine::Transform* m_effectContainerTransfrom = nullptr;
    std::vector<ModifiedBubbleBurstEffect*> m_effects;
    std::shared_ptr<Engine::Sprite> m_addSprite;
    std::shared_ptr<Engine::Sprite> m_minusSprite;
};

/// The particle trail of a flying colour shot.
class BubbleTrailEffect : public Engine::Component {
public:
    BubbleTrailEffect() = default;
    BubbleTrailEffect(const BubbleTrailEffect& other) = default;

    /// The trail; playing it plays its children.
    Engine::ParticleSystem* m_mainParticleSystem = nullptr;
    Engine::ParticleSystem* m_starParticleSystem = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

/// Lends a trail to the shot's view as it leaves the turret and takes it back as the flight ends. A trail in
/// use is the child "Trail" of the view's base transform; idle trails wait inactive under the controller.
class BubbleTrailController : public Engine::Component {
public:
    static constexpr const char* kTrailName = "Trail";

    /// Gives a colour view a trail in its skin's trail colour; a view that has one keeps it.
    void AddTrail(BubbleView* bubbleView);
    /// Takes the trail back at once; a view without one is left alone.
    void RemoveTrail(BubbleView* bubbleView);
    /// A trail under `parent`, at its origin: an idle one, or a new one.
    BubbleTrailEffect* GetEffect(Engine::Transform* parent);

    BubbleTrailEffect* m_template = nullptr;
    EffectQueue<BubbleTrailEffect*> m_pools;
};

}  // namespace Morvu::BubbleGameNS
