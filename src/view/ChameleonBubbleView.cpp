/*
 * Puts the fragile picture of the definition's current colour on the base renderer, after the
 * cloud and web overlays are set up, and points a cloned view at its own renderer.
 */
#include "view/ChameleonBubbleView.h"

#include "engine/render/SpriteRenderer.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

void ChameleonBubbleView::OnConstruct() {
    CloudWebBubbleView::OnConstruct();
    if (m_baseViewRenderer == nullptr) return;
    if (BubbleResource* resource = BubbleResource::Instance())
        m_baseViewRenderer->setSprite(resource->GetFragileColorSprite(m_def->fragileColor));
}

void ChameleonBubbleView::OnCloned(const Engine::CloneMap& map) {
    CloudWebBubbleView::OnCloned(map);
    m_baseViewRenderer = map.Remap(m_baseViewRenderer);
}

}  // namespace Morvu::BubbleGameNS
