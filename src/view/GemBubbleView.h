#pragma once
// The view of a gem bubble.
#include "board/BubbleView.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// The view of a gem bubble: its colour's gem sprite on the base renderer.
class GemBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::GemCollect; }

    Engine::SpriteRenderer* m_baseRenderer = nullptr;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
