#pragma once
// The view of a colour bubble.
#include "view/OverlaidBubbleView.h"

namespace Engine {
class GameObject;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// The view of a colour bubble: its colour's bubble sprite on the base renderer, the dot of an extra pigment,
/// a fire elf riding on it, and the cloud, web and chameleon overlays.
class ColorBubbleView : public WebBubbleView {
public:
    Engine::Transform* AnimatedPart() override { return m_baseTransform; }
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Color; }
    /// The base stops its animation and goes back to full size as well.
    void ResetState() override;
    void PrefetchResetState() const override;

    /// The base's transform; a shot's trail hangs under it.
    Engine::Transform* m_baseTransform = nullptr;
    Engine::SpriteRenderer* m_baseRenderer = nullptr;
    Overlay m_pigmentRenderer;
    OnDemandPart<Engine::GameObject> m_attachedSpiritObject;
    Overlay m_cloudedRenderer;
    Overlay m_chameleonRenderer;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
