#include "view/ColorBubbleView.h"

#include "engine/render/SpriteRenderer.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

void ColorBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_baseTransform != nullptr) m_baseTransform->setLocalScale({1, 1, 1});
}

void ColorBubbleView::OnConstruct() {
    if (m_baseRenderer == nullptr) return;
    m_baseRenderer->setSprite(nullptr);
    if (BubbleResource* resource = BubbleResource::Instance())
        m_baseRenderer->setSprite(resource->GetColorDesc(m_def->color).baseSprite);
}

void ColorBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_baseTransform = map.Remap(m_baseTransform);
    m_baseRenderer = map.Remap(m_baseRenderer);
}

}  // namespace Morvu::BubbleGameNS
