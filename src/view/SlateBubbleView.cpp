/*
 * Turns the slate in 60 degree steps, so a rotation of 2 gives 120.
 */
#include "view/SlateBubbleView.h"

#include "engine/kernel/Transform.h"

namespace Morvu::BubbleGameNS {

void SlateBubbleView::OnConstruct() {
    if (m_transform != nullptr) m_transform->setLocalRotationZ(static_cast<float>(m_def->rotation) * 60.0f);
}

}  // namespace Morvu::BubbleGameNS
