#include "board/BubbleSpring.h"

namespace Morvu::BubbleGameNS {

void BubbleSpring::SolveSpring(float dt) {
    m_velocity += ((m_targetPosition - m_position) * kStiffness - m_velocity * kDamping) * dt;
}

void BubbleSpring::Tick(float dt) {
    if (m_isSleep) return;
    if (m_enableSpring) SolveSpring(dt);
    m_velocity = (m_velocity + m_force * dt) / (1.0f + m_velocityDampingRatio * dt);
    if (m_velocity.SqrMagnitude() < kSleepSpeedSquared) {
        m_sleepTime += dt;
        if (m_sleepTime >= kSleepAfter) m_isSleep = true;
    } else {
        m_sleepTime = 0.0f;
        m_position += m_velocity * dt;
    }
    m_force = {};
}

void BubbleSpring::AddForce(Engine::Vector2 force) {
    m_force += force;
    m_isSleep = false;
}

void BubbleSpring::Reset() {
    m_isSleep = true;
    m_velocity = {};
    m_force = {};
    m_sleepTime = 0.0f;
}

}  // namespace Morvu::BubbleGameNS
