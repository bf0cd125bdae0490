/*
 * Plays, stops and resets a sparkle on top of the base bubble view; the particle system is
 * optional, so a view without one skips these calls quietly.
 */
#include "view/RainbowBubbleView.h"

#include "engine/render/ParticleSystem.h"

namespace Morvu::BubbleGameNS {

void RainbowBubbleView::PlayShootReadyEffect() {
    if (m_boosterReadyParticleSystem != nullptr) m_boosterReadyParticleSystem->Play();
}

void RainbowBubbleView::StopShootReadyEffect() {
    if (m_boosterReadyParticleSystem != nullptr) m_boosterReadyParticleSystem->Stop();
}

void RainbowBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_boosterReadyParticleSystem != nullptr)
        m_boosterReadyParticleSystem->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
}

void RainbowBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    // The copy must drive its own sparkle, not the one of its source.
    m_boosterReadyParticleSystem = map.Remap(m_boosterReadyParticleSystem);
}

}  // namespace Morvu::BubbleGameNS
