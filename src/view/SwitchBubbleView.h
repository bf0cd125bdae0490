#pragma once
// The view of a switch bubble.
#include "board/BubbleView.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// The view of a switch bubble: its frame, and over it the colour it matches, hidden while switched off.
class SwitchBubbleView : public BubbleView {
public:
    Engine::Transform* AnimatedPart() override { return m_colorRenderer != nullptr ? &m_colorRenderer->transform() : nullptr; }
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Switch; }
    /// The colour picture's scale goes back to one as well.
    void ResetState() override;

    Engine::SpriteRenderer* m_colorRenderer = nullptr;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
