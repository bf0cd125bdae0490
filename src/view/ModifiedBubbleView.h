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
    /// The main sprite renderer's transform, looked up once.
    Engine::Transform* CahcedMainRendererTransform();
    /// A pooled view shows its renderer at full size again.
    void ResetState() override;

    std::shared_ptr<Engine::Sprite> m_addSprite;
    std::shared_ptr<Engine::Sprite> m_subtractSprite;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::SpriteRenderer* MainRenderer();

    Engine::SpriteRenderer* m_mainRenderer = nullptr;
};

}  // namespace Morvu::BubbleGameNS
