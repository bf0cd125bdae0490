/*
 * Adds the wheel's turning body to the web bubble's view, for reset and for cloning.
 */
#include "view/WheelBubbleView.h"

#include "engine/kernel/Transform.h"
#include "engine/tween/Tweens.h"

namespace Morvu::BubbleGameNS {

void WheelBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_bodyTransform == nullptr) return;
    // The turn is stopped first, or it would go on to overwrite the upright angle.
    Engine::Tweens::Kill(m_bodyTransform);
    m_bodyTransform->setLocalRotationZ(0.0f);
}

void WheelBubbleView::OnCloned(const Engine::CloneMap& map) {
    WebBubbleView::OnCloned(map);
    m_bodyTransform = map.Remap(m_bodyTransform);
}

}  // namespace Morvu::BubbleGameNS
