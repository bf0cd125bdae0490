/*
 * Dresses a gem bubble from its definition: the colour picks the gem sprite, the Clouded tag
 * decides on the cloud overlay, and WebBubbleView does the rest.
 */
#include "view/GemBubbleView.h"

#include "engine/render/SpriteRenderer.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

void GemBubbleView::OnConstruct() {
    if (m_baseRenderer != nullptr) {
        if (BubbleResource* resource = BubbleResource::Instance())
            m_baseRenderer->setSprite(resource->GetColorDesc(m_def->color).gemSprite);
    }
    ShowOverlayWhenTagged(m_cloudedRenderer, transform(), *m_def, BubbleTagDef::Tag::Clouded);
    WebBubbleView::OnConstruct();
}

void GemBubbleView::OnCloned(const Engine::CloneMap& map) {
    // The parent class remaps its own links, so this call has to stay.
    WebBubbleView::OnCloned(map);
    m_baseRenderer = map.Remap(m_baseRenderer);
    m_cloudedRenderer.Remap(map);
}

}  // namespace Morvu::BubbleGameNS
