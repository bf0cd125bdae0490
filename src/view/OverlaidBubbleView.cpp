#include "view/OverlaidBubbleView.h"

#include "board/BubbleDefExtension.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

void ShowOverlayWhenTagged(Engine::SpriteRenderer* renderer, const BubbleDef& def, BubbleTagDef::Tag tag) {
    if (renderer != nullptr) renderer->gameObject()->SetActive(BubbleDefExtension::HasAnyTag(def, tag));
}

void WebBubbleView::OnConstruct() { ShowOverlayWhenTagged(m_spiderWebRenderer, *m_def, BubbleTagDef::Tag::SpiderWeb); }

void WebBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_spiderWebRenderer = map.Remap(m_spiderWebRenderer);
}

void CloudWebBubbleView::OnConstruct() {
    ShowOverlayWhenTagged(m_cloudRenderer, *m_def, BubbleTagDef::Tag::Clouded);
    WebBubbleView::OnConstruct();
}

void CloudWebBubbleView::OnCloned(const Engine::CloneMap& map) {
    WebBubbleView::OnCloned(map);
    m_cloudRenderer = map.Remap(m_cloudRenderer);
}

}  // namespace Morvu::BubbleGameNS
