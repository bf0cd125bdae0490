#pragma once
// The wobble spring of one board bubble.
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// Pulls a bubble view's offset back to its cell after a jolt. Purely visual; the board steps awake springs
/// in each fixed physics step and pools idle ones.
class BubbleSpring {
public:
    static constexpr float kStiffness = 120.0f;
    /// The square root of the stiffness, as a single-precision float.
    static constexpr float kDamping = 10.954452f;
    static constexpr float kSleepSpeedSquared = 1e-4f;
    /// Seconds of near stillness after which the spring falls asleep.
    static constexpr float kSleepAfter = 0.5f;

    /// One step of `dt` seconds; nothing while asleep.
    void Tick(float dt);
    /// Adds a force for the next step and wakes the spring.
    void AddForce(Engine::Vector2 force);
    /// Asleep with no velocity, force or sleep time; position and target stay.
    void Reset();
    void EnableSpring(bool enable) { m_enableSpring = enable; }
    /// Applies only the restoring pull to the velocity.
    void SolveSpring(float dt);

    float m_velocityDampingRatio = 0.1f;
    Engine::Vector2 m_targetPosition;
    Engine::Vector2 m_position;
    float m_sleepTime = 0.0f;
    Engine::Vector2 m_velocity;
    Engine::Vector2 m_force;
    bool m_enableSpring = true;
    bool m_isSleep = true;
};

}  // namespace Morvu::BubbleGameNS
