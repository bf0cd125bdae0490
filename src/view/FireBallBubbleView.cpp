/*
 * Switches a bubble's trail particles and its visible object on and off. HideView turns both off,
 * and two different calls bring them back: ResetState the trail, OnConstruct the view, so reuse
 * needs both.
 */
#include "view/FireBallBubbleView.h"

#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Morvu::BubbleGameNS {

void FireBallBubbleView::PlayShootReadyEffect() {
    if (m_trailParticleSystem != nullptr) m_trailParticleSystem->Play();
}

void FireBallBubbleView::StopShootReadyEffect() {
    if (m_trailParticleSystem != nullptr) m_trailParticleSystem->Stop();
}

void FireBallBubbleView::HideView() {
    if (m_viewTransform != nullptr) m_viewTransform->gameObject()->SetActive(false);
    if (m_trailParticleSystem != nullptr) m_trailParticleSystem->gameObject()->SetActive(false);
}

void FireBallBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_trailParticleSystem == nullptr) return;
    // Cleared before the object is activated again, so particles of the last shot do not reappear.
    m_trailParticleSystem->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
    m_trailParticleSystem->gameObject()->SetActive(true);
}

void FireBallBubbleView::OnConstruct() {
    if (m_viewTransform != nullptr) m_viewTransform->gameObject()->SetActive(true);
}

void FireBallBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    // Points the clone at its own copies; otherwise it would drive the original's trail and view.
    m_trailParticleSystem = map.Remap(m_trailParticleSystem);
    m_viewTransform = map.Remap(m_viewTransform);
}

}  // namespace Morvu::BubbleGameNS
