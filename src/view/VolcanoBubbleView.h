#pragma once
// The view of a volcano.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a volcano: its template's picture, with the web overlay.
class VolcanoBubbleView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Volcano; }

    /// The glow of the crater; shown as the template has it.
    Engine::SpriteRenderer* m_effectRenderer = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override {
        WebBubbleView::OnCloned(map);
        m_effectRenderer = map.Remap(m_effectRenderer);
    }
};

}  // namespace Morvu::BubbleGameNS
