/*
 * Turns the laser's moving part to the definition's rotation, plays and stops its idle clip, and
 * brings both to rest when the view is reset; a missing part or clip is passed over.
 */
#include "view/DirectionalLaserBubbleView.h"

#include "board/DirectionalLaserController.h"
#include "engine/anim/Animation.h"
#include "engine/tween/Tweens.h"

namespace Morvu::BubbleGameNS {

void DirectionalLaserBubbleView::PlayIdleAnimation() {
    if (m_idleAnimation != nullptr) m_idleAnimation->Play();
}

void DirectionalLaserBubbleView::StopIdleAnimation() {
    if (m_idleAnimation != nullptr) m_idleAnimation->Stop();
}

void DirectionalLaserBubbleView::ResetState() {
    BubbleView::ResetState();
    StopIdleAnimation();
    if (m_ctrlTransform == nullptr) return;
    // OnConstruct leaves the angle alone while a tween runs, so the tween has to end here for a
    // reused view to take its new direction.
    Engine::Tweens::Kill(m_ctrlTransform);
    m_ctrlTransform->setLocalRotationZ(0.0f);
    m_ctrlTransform->setLocalScale({1, 1, 1});
}

void DirectionalLaserBubbleView::OnConstruct() {
    if (m_ctrlTransform != nullptr && !Engine::Tweens::IsTweening(m_ctrlTransform))
        m_ctrlTransform->setLocalRotationZ(
            static_cast<float>(BubbleSystem::DirectionalLaserController::RotationToDegree(m_def->rotation)));
    CloudWebBubbleView::OnConstruct();
}

void DirectionalLaserBubbleView::OnCloned(const Engine::CloneMap& map) {
    CloudWebBubbleView::OnCloned(map);
    m_ctrlTransform = map.Remap(m_ctrlTransform);
    m_arrowTransform = map.Remap(m_arrowTransform);
    m_idleAnimation = map.Remap(m_idleAnimation);
}

}  // namespace Morvu::BubbleGameNS
