#pragma once
// The view of a modified bubble.
#include <memory>

#include "board/BubbleView.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// The view of a modified bubble: its add picture while the bubble gives a shot, its subtract picture while
/// it takes one.
class ModifiedBubbleView : public BubbleView {
public:
    Engine::Transform* AnimatedPart() override { return CahcedMainRendererTransform(); }
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Modified; }
    /// The main renderer's transform, looked up once; the rules scale it when the bubble switches state.
    Engine::Transform* CahcedMainRendererTransform();
    /// A pooled view stops the main renderer's animation and shows it at full size again.
    void ResetState() override;

    Engine::SpriteRenderer* m_spriteRenderer = nullptr;
    std::shared_ptr<Engine::Sprite> m_addSprite;
    std::shared_ptr<Engine::Sprite> m_subtractSprite;
    Engine::Transform* m_cachedMainRendererTransform = nullptr;
    bool m_hasCachedMainRendererTransform = false;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
