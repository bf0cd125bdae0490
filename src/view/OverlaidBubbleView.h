#pragma once
// Views whose bubbles can be caught in a spider web, or in a web and a cloud.
#include "board/BubbleTagDef.h"
#include "board/BubbleView.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// Shows the object of `renderer` exactly when `def` carries `tag`; nothing without a renderer.
void ShowOverlayWhenTagged(Engine::SpriteRenderer* renderer, const BubbleDef& def, BubbleTagDef::Tag tag);

/// A view with a spider-web overlay, shown while the bubble carries the SpiderWeb tag.
class WebBubbleView : public BubbleView {
public:
    Engine::SpriteRenderer* m_spiderWebRenderer = nullptr;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

/// A view with a web overlay and a cloud overlay, shown while the bubble carries the Clouded tag.
class CloudWebBubbleView : public WebBubbleView {
public:
    Engine::SpriteRenderer* m_cloudRenderer = nullptr;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
