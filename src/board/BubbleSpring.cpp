/*
 * Integrates a damped spring per bubble and keeps the list of awake ones. A force wakes a spring
 * and lists it, and stillness puts it to sleep.
 */
#include "board/BubbleSpring.h"

namespace Morvu::BubbleGameNS {

void BubbleSpring::SolveSpring(float dt) {
    // An offset of 0.1 at rest gains 0.1 * 120 * 0.02 = 0.24 speed in a 0.02 s step.
    m_velocity += ((m_targetPosition - m_position) * kStiffness - m_velocity * kDamping) * dt;
}

void BubbleSpring::Tick(float dt) {
    if (m_isSleep) return;
    if (m_enableSpring) SolveSpring(dt);
    m_velocity = (m_velocity + m_force * dt) / (1.0f + m_velocityDampingRatio * dt);
    if (m_velocity.SqrMagnitude() < kSleepSpeedSquared) {
        // Speed under 0.01 must last, since a swing also slows at its turning points.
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
    if (m_awake != nullptr && m_awakeSlot < 0) m_awake->Add(*this);
}

BubbleSpring::~BubbleSpring() {
    if (m_awakeSlot >= 0) m_awake->Remove(*this);
}

void BubbleSpring::JoinBoard(const std::shared_ptr<AwakeSprings>& awake, OnBoardBubble* bubble) {
    if (m_awake != awake) {
        // The slot is an index into the old list, so the spring leaves it before the pointer
        // changes.
        if (m_awakeSlot >= 0) m_awake->Remove(*this);
        m_awake = awake;
    }
    m_bubble = bubble;
    if (!m_isSleep && m_awake != nullptr && m_awakeSlot < 0) m_awake->Add(*this);
}

void BubbleSpring::LeaveBoard() {
    if (m_awakeSlot >= 0) m_awake->Remove(*this);
    m_bubble = nullptr;
}

void AwakeSprings::Add(BubbleSpring& spring) {
    spring.m_awakeSlot = static_cast<int>(m_springs.size());
    m_springs.push_back(&spring);
}

void AwakeSprings::Remove(BubbleSpring& spring) {
    const auto slot = static_cast<size_t>(spring.m_awakeSlot);
    BubbleSpring* last = m_springs.back();
    m_springs[slot] = last;
    last->m_awakeSlot = static_cast<int>(slot);
    m_springs.pop_back();
    // Comes last: when the spring is itself the last one, the line above has just set its slot
    // again.
    spring.m_awakeSlot = -1;
}

void BubbleSpring::Reset() {
    if (m_awakeSlot >= 0) m_awake->Remove(*this);
    m_isSleep = true;
    m_velocity = {};
    m_force = {};
    m_sleepTime = 0.0f;
}

}  // namespace Morvu::BubbleGameNS
