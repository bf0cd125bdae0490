#pragma once
// The view of a switch bubble.
#include "view/OverlaidBubbleView.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// The view of a switch bubble: the colour it matches under its shell, the shell on or off as the switch
/// stands, with the web overlay.
class SwitchBubbleView : public WebBubbleView {
public:
    Engine::Transform* AnimatedPart() override;
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Switch; }
    /// The colour picture stops its animation and goes back to full size as well.
    void ResetState() override;

    Engine::SpriteRenderer* m_colorRenderer = nullptr;
    Engine::SpriteRenderer* m_shellRenderer = nullptr;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
