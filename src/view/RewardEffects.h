#pragma once
// The overlays that show what the level start or a revive hands out: shots, boosters, the super shooter and
// fire elves.
#include <memory>
#include <vector>

#include "board/BubbleDef.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
class ParticleSystem;
class SortingGroup;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BoosterManager;
class BoardManager;
class BubbleTurret;
class EffectManager;
class OnBoardBubble;

/// One reward bubble flying on a curve to its target at a constant speed, with particles that live as long
/// as the flight. Made per flight and destroyed by its reward effect once it no longer moves.
class BubbleMoveEffect : public Engine::Component {
public:
    /// World units per second.
    static constexpr float kSpeed = 9.0f;
    /// The curve's middle point: this share of the way, moved this far aside in x.
    static constexpr float kMidShare = 0.4f;
    static constexpr float kSideOffset = 1.0f;

    /// Flies from where it stands to `targetPos`; the curve bends right (+x) unless `leftOrRight`.
    Engine::Routine MoveToCo(Engine::Vector3 targetPos, bool leftOrRight);
    void MoveTo(Engine::Vector3 targetPos, bool leftOrRight) { StartRoutine(MoveToCo(targetPos, leftOrRight)); }
    bool m_isMoving() const { return m_moving; }
    /// The three points of the current flight's curve.
    const std::vector<Engine::Vector3>& path() const { return m_path; }

    Engine::ParticleSystem* m_particleSystem = nullptr;
    Engine::Transform* m_transform = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;

private:
    bool m_moving = false;
    std::vector<Engine::Vector3> m_path;
};

/// The pace the shots and boosters shows share, in seconds: the panel fades in from its start alpha, the
/// display appears, its particles play, then the flights leave one by one; the panel fades out at the end.
struct RewardFlightShowTiming {
    static constexpr float kPanelStartAlpha = 0.3f;
    static constexpr float kPanelFadeIn = 0.15f;
    static constexpr float kPanelFadeOut = 0.1f;
    static constexpr float kShowWait = 0.1f;
    static constexpr float kDisplayWait = 0.25f;
    static constexpr float kInWait = 0.5f;
    static constexpr float kFlightInterval = 0.25f;
};

/// Extra shots: a "+{0}" panel appears, then one bubble per shot flies to the turret's shot count.
class RewardColorBubbleEffect : public Engine::Component, public RewardFlightShowTiming {
public:

    /// Builds the overlay under `parent`, its canvas drawn through `camera`.
    static RewardColorBubbleEffect* Create(Engine::Transform* parent, Engine::Camera* camera, BubbleTurret* turret);

    void RewardBubble(int bubbleCount);

    Engine::GameObject* m_panelObject = nullptr;
    BubbleMoveEffect* m_bubbleMoveEffectTemplate = nullptr;
    /// The reward display; its object is where the flights start.
    Engine::Animator* m_animator = nullptr;
    Engine::ParticleSystem* m_inParticleSystem = nullptr;
    Engine::ParticleSystem* m_hitParticleSystem = nullptr;
    Engine::Transform* m_effectTransform = nullptr;
    Engine::Text* m_bubbleCountLabel = nullptr;
    Engine::Canvas* m_canvas = nullptr;
    bool m_isRewarding = false;
    BubbleTurret* m_turret = nullptr;
    /// The flights under way.
    std::vector<BubbleMoveEffect*> m_moveEffects;

private:
    Engine::Routine RewardCo(int bubbleCount);
};

/// Boosters: one bubble per booster flies to its button on the booster bar, which is raised above the
/// overlay meanwhile; each button's energy is filled when its own bubble arrives.
class RewardBoosterEffect : public Engine::Component, public RewardFlightShowTiming {
public:
    static constexpr float kAfterArrivals = 0.75f;

    static RewardBoosterEffect* Create(Engine::Transform* parent, Engine::Camera* camera, BoosterManager* boosterBar);

    /// One booster per definition; the list empties as they arrive.
    void RewardBubble(std::vector<BubbleDef> boosterList);

    BubbleMoveEffect* m_bubbleMoveEffectTemplate = nullptr;
    Engine::Animator* m_animator = nullptr;
    Engine::ParticleSystem* m_inParticleSystem = nullptr;
    Engine::Transform* m_effectTransform = nullptr;
    Engine::Canvas* m_canvas = nullptr;
    bool m_isRewarding = false;
    BoosterManager* m_boosterManager = nullptr;
    std::vector<BubbleDef> m_boosterList;
    std::vector<BubbleMoveEffect*> m_moveEffects;

private:
    Engine::Routine RewardCo();
    Engine::Canvas* BoosterBarCanvas() const;
};

/// The super shooter: an object rises in a light and flies on a curve to the turret's third slot, shrinking.
class RewardSuperShooterEffect : public Engine::Component {
public:
    static constexpr float kPanelStartAlpha = 0.3f;
    static constexpr float kPanelFade = 0.1f;
    static constexpr float kShowWait = 0.1f;
    static constexpr float kInWait = 0.6f;
    static constexpr float kFlightDuration = 1.0f;
    static constexpr float kEndScale = 0.4f;
    static constexpr Engine::Vector3 kMidOffset{-0.8f, 1.0f, 0.0f};
    static constexpr Engine::Vector2 kStart{0.0f, 1.0f};

    static RewardSuperShooterEffect* Create(Engine::Transform* parent, Engine::Camera* camera, BubbleTurret* turret);

    void UnlockSlot();

    Engine::GameObject* m_panelObject = nullptr;
    Engine::Animator* m_animator = nullptr;
    Engine::ParticleSystem* m_inParticleSystem = nullptr;
    Engine::ParticleSystem* m_hitParticleSystem = nullptr;
    Engine::Transform* m_moveTransform = nullptr;
    Engine::Transform* m_lightTransform = nullptr;
    Engine::Canvas* m_canvas = nullptr;
    bool m_isUnlocking = false;
    BubbleTurret* m_turret = nullptr;

private:
    Engine::Routine UnlockCo();
};

class RewardFireElfEffect;

/// One fire elf: fades in, drifts on noise, then flies to its bubble and gives it a fire elf, or fades out
/// (when there is no bubble for it, or its bubble goes or takes wing before it arrives).
class RewardFireElfEffect_FireElf : public Engine::Component {
public:
    static constexpr float kSpeed = 9.0f;
    static constexpr float kStopWanderDistance = 1.0f;
    static constexpr float kArrivedDistance = 0.001f;
    static constexpr float kWanderAmplitude = 0.8f;
    static constexpr float kFade = 0.25f;
    static constexpr float kParticleDelay = 0.3f;
    static constexpr float kExitParticleStop = 0.2f;

    void Init(RewardFireElfEffect* controller);
    void Tick();
    void SetWander();
    void ClearWander() { m_isWander = false; }
    void SetTarget(OnBoardBubble* bubble, float idleTime);
    void ClearTarget() { m_targetBubble = nullptr; }
    bool HasTarget() const { return m_targetBubble != nullptr; }
    bool IsTargetValid() const;
    void TickGotoTarget();
    void TickWander();
    void ShowEnterAnimation() { StartRoutine(EnterCo()); }
    void ShowExitAnimation() { StartRoutine(ExitCo()); }

    OnBoardBubble* m_targetBubble = nullptr;
    Engine::Transform* m_transform = nullptr;
    Engine::Vector2 m_lastNoisePosition;
    bool m_isWander = false;
    float m_wanderTime = 0.0f;
    Engine::Vector2 m_wanderStartPos;
    float m_idleTimeBeforeFindGotoTarget = 0.0f;
    RewardFireElfEffect* m_effectController = nullptr;
    Engine::SpriteRenderer* m_renderer = nullptr;
    Engine::ParticleSystem* m_particleSystem = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine EnterCo();
    Engine::Routine ExitCo();
    Engine::Transform& mover() { return m_transform != nullptr ? *m_transform : transform(); }
};

/// Fire elves: the screen dims, elves appear and drift, then each flies to a random visible colour bubble
/// and attaches to it; elves without a bubble fade out.
class RewardFireElfEffect : public Engine::Component {
public:
    static constexpr float kCanvasFadeIn = 0.1f;
    static constexpr float kCanvasFadeOut = 0.25f;
    static constexpr float kWanderBeforeTargets = 0.5f;
    static constexpr float kMinIdle = 0.3f;
    static constexpr float kMaxIdle = 0.5f;
    static constexpr const char* kFlightSortingLayer = "Default";

    static RewardFireElfEffect* Create(Engine::Transform* parent, BoardManager* boardManager, EffectManager* effects);

    void Setup(Engine::Camera* camera);
    void StartReward(int elfCount);
    bool IsPlaying() const { return m_isPlaying || !m_fireElfs.empty(); }

    void OnTargetReach(RewardFireElfEffect_FireElf& elf);
    void OnTargetExit(RewardFireElfEffect_FireElf& elf);
    void OnTargetInvalid(RewardFireElfEffect_FireElf& elf) {}
    RewardFireElfEffect_FireElf* CreateFireElf();
    /// Up to `count` visible colour bubbles without a fire elf or gem, in random order.
    std::vector<OnBoardBubble*> GetTargets(int count) const;

    RewardFireElfEffect_FireElf* m_fireElfTemplate = nullptr;
    bool m_isPlaying = false;
    std::vector<RewardFireElfEffect_FireElf*> m_fireElfs;
    Engine::Transform* m_contentTransform = nullptr;
    Engine::Transform* m_startTransform = nullptr;
    Engine::Canvas* m_canvas = nullptr;
    Engine::CanvasGroup* m_canvasGroup = nullptr;
    BoardManager* m_boardManager = nullptr;
    EffectManager* m_effectManager = nullptr;

protected:
    void Update() override;

private:
    Engine::Routine RewardCo(int elfCount);
    void Remove(RewardFireElfEffect_FireElf& elf);
};

}  // namespace Morvu::BubbleGameNS
