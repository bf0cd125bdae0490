/*
 * Picks the ice sprite by fragile stage when the view is constructed.
 */
#include "view/IceBubbleView.h"

#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

void IceBubbleView::OnConstruct() {
    if (m_baseRenderer != nullptr)
        m_baseRenderer->setSprite(m_def->fragile == kFullIceFragile ? m_iceFullSprite : m_iceBreakSprite);
    WebBubbleView::OnConstruct();
}

void IceBubbleView::OnCloned(const Engine::CloneMap& map) {
    WebBubbleView::OnCloned(map);
    // Otherwise a clone would set sprites on the source view's renderer.
    m_baseRenderer = map.Remap(m_baseRenderer);
}

}  // namespace Morvu::BubbleGameNS
