/*
 * Matches a view's web and cloud overlays to its bubble's tags whenever the view is constructed.
 */
#include "view/OverlaidBubbleView.h"

#include "board/BubbleDefExtension.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

void ShowOverlayWhenTagged(Overlay& overlay, Engine::Transform& root, const BubbleDef& def, BubbleTagDef::Tag tag) {
    // Runs for untagged bubbles too, which hides an overlay left showing by an earlier bubble
    // without making a new one.
    overlay.Show(root, BubbleDefExtension::HasAnyTag(def, tag));
}

void WebBubbleView::OnConstruct() {
    ShowOverlayWhenTagged(m_spiderWebRenderer, transform(), *m_def, BubbleTagDef::Tag::SpiderWeb);
}

void WebBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_spiderWebRenderer.Remap(map);
}

void CloudWebBubbleView::OnConstruct() {
    ShowOverlayWhenTagged(m_cloudRenderer, transform(), *m_def, BubbleTagDef::Tag::Clouded);
    // The base call handles the web; without it only the cloud would follow its tag.
    WebBubbleView::OnConstruct();
}

void CloudWebBubbleView::OnCloned(const Engine::CloneMap& map) {
    WebBubbleView::OnCloned(map);
    m_cloudRenderer.Remap(map);
}

}  // namespace Morvu::BubbleGameNS
