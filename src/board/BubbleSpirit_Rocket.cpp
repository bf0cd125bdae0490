/*
 * Spins a waiting spirit in place and steers it once it has a target and its delay has run out. A
 * lost target goes back to the controller, which ends the tick.
 */
#include "board/BubbleSpirit_Rocket.h"

#include <cmath>

#include "board/BubbleSpiritController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/kernel/Transform.h"

namespace Morvu::BubbleGameNS {

void BubbleSpirit_Rocket::Start() { m_rotationSpeed = Engine::Random::Range(kRotationSpeedMin, kRotationSpeedMax); }

void BubbleSpirit_Rocket::Tick() {
    if (m_targetBubble != nullptr) {
        if (!IsTargetValid()) {
            ClearTarget();
            m_spiritController->OnTargetInvalid(*this);
            return;
        }
        if (m_idleTimeBeforeFindGotoTarget > 0.0f) {
            m_idleTimeBeforeFindGotoTarget -= Engine::Time::deltaTime();
            // Runs once, as the delay crosses zero; otherwise the wander spin below would keep
            // turning the rocket against its steering.
            if (m_idleTimeBeforeFindGotoTarget <= 0.0f) ClearWander();
        }
        if (m_idleTimeBeforeFindGotoTarget <= 0.0f) TickGotoTarget();
    }
    if (m_isWander) TickWander();
}

void BubbleSpirit_Rocket::TickWander() {
    const float dt = Engine::Time::deltaTime();
    m_transform->setLocalRotationZ(m_transform->localRotationZ() + dt * 360.0f * m_rotationSpeed);
    m_wanderTime += dt;
}

void BubbleSpirit_Rocket::TickGotoTarget() {
    const Engine::Vector3 offset = TargetWorldPosition() - m_transform->position();
    if (offset.SqrMagnitude() >= kSteerMinDistanceSquared) {
        const float current = Engine::Mathf::Repeat(m_transform->localRotationZ(), 360.0f);
        const float wanted =
            offset.Magnitude() > 1e-5f ? Engine::Mathf::Repeat(std::atan2(offset.y, offset.x) * Engine::kRad2Deg, 360.0f) : 0.0f;
        const float delta = Engine::Mathf::DeltaAngle(current, wanted);
        if (std::fabs(delta) > kSteerDeadAngle) {
            // Closes a share of the gap, not a fixed angle: at speed 5 and 0.02 s, 10% of 90
            // degrees is 9. The clamp stops a long frame from overshooting.
            m_transform->setLocalRotationZ(current +
                                           delta * Engine::Mathf::Clamp01(m_rotationSpeed * Engine::Time::deltaTime()));
            // Tests the gap from before this frame's turn.
            if (std::fabs(delta) > kFlyMaxAngle) return;
        }
    }
    StepToTarget();
}

}  // namespace Morvu::BubbleGameNS
