#include "board/BubbleWing.h"

#include "board/BubbleWingController.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

void BubbleWing::SetIdleFrame() {
    if (m_renderHolder == nullptr || m_renderHolder->spriteRenderer == nullptr || m_wingController == nullptr) return;
    const auto& frames = m_wingController->m_wingSprites;
    m_renderHolder->spriteRenderer->setSprite(frames.empty() ? nullptr : frames.front());
}

}  // namespace Morvu::BubbleGameNS
