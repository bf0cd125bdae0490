#include "view/WheelBubbleView.h"

#include "engine/kernel/Transform.h"

namespace Morvu::BubbleGameNS {

void WheelBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_bodyTransform != nullptr) m_bodyTransform->setLocalRotationZ(0.0f);
}

void WheelBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_bodyTransform = map.Remap(m_bodyTransform);
}

}  // namespace Morvu::BubbleGameNS
