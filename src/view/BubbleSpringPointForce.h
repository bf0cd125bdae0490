#pragma once
// Wobble impulses on the bubbles around a point.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "engine/physics/ContactFilter2D.h"

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// Pushes the wobble springs of the board bubbles around a world position: a shot's impact along its flight,
/// a burst outward, a black hole's pull inward. Each call waits one frame, then pushes every bubble whose
/// collider lies within the radius, weaker with distance, and ends. The rules never read the springs back.
class BubbleSpringPointForce : public Engine::Component {
public:
    /// Base force and radius (board-local units) of each push.
    static constexpr float kDirectionalForce = 250.0f;
    static constexpr float kDirectionalRadius = 5.0f;
    static constexpr float kCircleRadius = 6.0f;
    static constexpr float kAbsorbForce = 200.0f;
    static constexpr float kAbsorbRadius = 6.0f;
    /// Distances below this count as none when a direction is taken.
    static constexpr float kNormalizeEpsilon = 1e-5f;
    /// Bubbles this near the black hole are not pulled.
    static constexpr float kAbsorbMinDistance = 0.1f;
    /// Forces of at most this squared length are dropped.
    static constexpr float kMinForceSquared = 1.0f;

    /// A push along `direction` (the shot's flight) from `worldPosition`; bubbles behind it get nothing.
    virtual void AddDirectionalForce(Engine::Vector3 worldPosition, Engine::Vector2 direction);
    /// A push outward in every direction.
    virtual void AddCircleForce(Engine::Vector3 worldPosition, float baseForce);
    /// A pull toward the point.
    virtual void AddAbsortForce(Engine::Vector3 worldPosition);

    /// The fall-off of a push: base × (1 − max(d, 1) / radius), never below 0.
    static float PushMagnitude(float baseForce, float distance, float radius);
    /// The pull at distance `d`: base / max(d, 1).
    static float PullMagnitude(float baseForce, float distance);

    BubbleGame* m_bubbleGame = nullptr;
    Engine::ContactFilter2D m_contactFilter;

protected:
    void Start() override;

private:
    enum class Kind { Directional, Circle, Absorb };
    Engine::Routine ForceCo(Kind kind, Engine::Vector3 worldPosition, Engine::Vector2 direction, float baseForce,
                            float radius);
    void Apply(Kind kind, Engine::Vector3 worldPosition, Engine::Vector2 direction, float baseForce, float radius);
    BubbleGame* game();
};

}  // namespace Morvu::BubbleGameNS
