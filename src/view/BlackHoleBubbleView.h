#pragma once
// The view of a black hole.
#include "board/BubbleView.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// The view of a black hole: its main renderer shrinks and grows again when the hole opens or closes.
class BlackHoleBubbleView : public BubbleView {
public:
    Engine::Transform* AnimatedPart() override { return m_renderer != nullptr ? &m_renderer->transform() : nullptr; }
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::BlackHole; }
    /// A pooled view shows its renderer at full size again.
    void ResetState() override;

    Engine::SpriteRenderer* m_renderer = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
