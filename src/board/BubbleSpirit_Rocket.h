#pragma once
// The rocket.
#include "board/BubbleSpirit.h"

namespace Morvu::BubbleGameNS {

/// A spirit that spins in place while it wanders, turns toward its target and flies only once it points
/// within 15 degrees of it.
class BubbleSpirit_Rocket : public BubbleSpirit {
public:
    static constexpr float kRotationSpeedMin = 4.0f;
    static constexpr float kRotationSpeedMax = 6.0f;
    /// Under this squared distance to the target the rocket no longer steers.
    static constexpr float kSteerMinDistanceSquared = 0.01f;
    /// Turns smaller than this (degrees) are not made.
    static constexpr float kSteerDeadAngle = 1.0f;
    /// While the target lies further off than this (degrees) the rocket turns without moving.
    static constexpr float kFlyMaxAngle = 15.0f;

    BubbleSpirit_Rocket() = default;
    BubbleSpirit_Rocket(const BubbleSpirit_Rocket& other) = default;

    void Tick() override;

    /// Turns per second.
    float m_rotationSpeed = 0.0f;

protected:
    void Start() override;

private:
    void TickWander();
    void TickGotoTarget();
};

}  // namespace Morvu::BubbleGameNS
