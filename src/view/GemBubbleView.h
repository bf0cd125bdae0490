#pragma once
// The view of a gem bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a gem bubble: its colour's gem sprite on the base renderer, with the cloud and web overlays.
class GemBubbleView : public WebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::GemCollect; }

    Engine::SpriteRenderer* m_baseRenderer = nullptr;
    Overlay m_cloudedRenderer;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
