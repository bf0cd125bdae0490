#include "view/GemBubbleView.h"

#include "engine/render/SpriteRenderer.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

void GemBubbleView::OnConstruct() {
    if (m_baseRenderer == nullptr) return;
    if (BubbleResource* resource = BubbleResource::Instance())
        m_baseRenderer->setSprite(resource->GetColorDesc(m_def->color).gemSprite);
}

void GemBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_baseRenderer = map.Remap(m_baseRenderer);
}

}  // namespace Morvu::BubbleGameNS
