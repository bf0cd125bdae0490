#include "view/SwitchBubbleView.h"

#include "board/BubbleDefExtension.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

void SwitchBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_colorRenderer != nullptr) m_colorRenderer->transform().setLocalScale({1, 1, 1});
}

void SwitchBubbleView::OnConstruct() {
    if (m_colorRenderer == nullptr) return;
    const bool shown = m_def->color != BubbleDef::kNoColorIndex &&
                       !BubbleDefExtension::HasAnyTag(*m_def, BubbleTagDef::Tag::SwitchOff);
    m_colorRenderer->gameObject()->SetActive(shown);
    if (!shown) return;
    if (BubbleResource* resource = BubbleResource::Instance())
        m_colorRenderer->setSprite(resource->GetColorDesc(m_def->color).baseSprite);
}

void SwitchBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_colorRenderer = map.Remap(m_colorRenderer);
}

}  // namespace Morvu::BubbleGameNS
