#pragma once
// Views whose bubbles can be caught in a spider web, or in a web and a cloud.
#include "board/BubbleTagDef.h"
#include "board/BubbleView.h"
#include "view/OnDemandPart.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// An overlay of a view: a sprite on a child object of its own, made the first time it is shown.
using Overlay = OnDemandPart<Engine::SpriteRenderer>;

/// Shows the overlay exactly when `def` carries `tag`, making it under `root` the first time.
void ShowOverlayWhenTagged(Overlay& overlay, Engine::Transform& root, const BubbleDef& def, BubbleTagDef::Tag tag);

/// A view with a spider-web overlay, shown while the bubble carries the SpiderWeb tag.
class WebBubbleView : public BubbleView {
public:
    Overlay m_spiderWebRenderer;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

/// A view with a web overlay and a cloud overlay, shown while the bubble carries the Clouded tag.
class CloudWebBubbleView : public WebBubbleView {
public:
    Overlay m_cloudRenderer;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
