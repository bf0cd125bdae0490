/*
 * Moves a spirit that floats about until it gets a bubble, then flies there. A tick with a lost
 * target hands the spirit back to the controller and ends, so neither flight nor drift runs in it.
 */
#include "board/BubbleSpirit_FireElf.h"

#include "board/BubbleSpiritController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/kernel/Transform.h"

namespace Morvu::BubbleGameNS {

BubbleSpirit_FireElf::BubbleSpirit_FireElf(const BubbleSpirit_FireElf& other)
    : BubbleSpirit(other), m_audioSource(other.m_audioSource) {}

void BubbleSpirit_FireElf::OnCloned(const Engine::CloneMap& map) {
    BubbleSpirit::OnCloned(map);
    // The copy constructor took over the source's pointer; without the remap the clone would go on
    // using that one.
    m_audioSource = map.Remap(m_audioSource);
}

void BubbleSpirit_FireElf::SetWander() {
    BubbleSpirit::SetWander();
    m_lastNoisePosition = MathUtil::kNoNoiseSample;
}

void BubbleSpirit_FireElf::Tick() {
    if (m_targetBubble != nullptr) {
        if (!m_isFlyAudioPlay && m_audioSource != nullptr) {
            m_audioSource->Play();
            m_isFlyAudioPlay = true;
        }
        if (!IsTargetValid()) {
            ClearTarget();
            m_spiritController->OnTargetInvalid(*this);
            return;
        }
        if (m_idleTimeBeforeFindGotoTarget > 0.0f) m_idleTimeBeforeFindGotoTarget -= Engine::Time::deltaTime();
        // Reads the delay just reduced: with 0.01 s left and a 0.02 s frame, flight starts in this
        // same tick.
        if (m_idleTimeBeforeFindGotoTarget <= 0.0f) TickGotoTarget();
    }
    if (m_isWander) TickWander();
}

void BubbleSpirit_FireElf::TickWander() {
    const Engine::Vector2 step = MathUtil::NoiseDriftStep(m_wanderStartPos, m_wanderTime, kWanderAmplitude, m_lastNoisePosition);
    m_transform->setLocalPosition(m_transform->localPosition() + Engine::Vector3(step));
    m_wanderTime += Engine::Time::deltaTime();
}

}  // namespace Morvu::BubbleGameNS
