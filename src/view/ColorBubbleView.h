#pragma once
// The view of a colour bubble.
#include "board/BubbleView.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// The view of a colour bubble: its colour's bubble sprite on the base renderer.
class ColorBubbleView : public BubbleView {
public:
    Engine::Transform* AnimatedPart() override { return m_baseTransform; }
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Color; }
    /// The base renderer's scale goes back to one as well.
    void ResetState() override;

    Engine::Transform* m_baseTransform = nullptr;
    Engine::SpriteRenderer* m_baseRenderer = nullptr;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
