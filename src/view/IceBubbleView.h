#pragma once
// The view of an ice bubble.
#include <memory>

#include "view/OverlaidBubbleView.h"

namespace Engine {
class Sprite;
}

namespace Morvu::BubbleGameNS {

/// The view of an ice bubble: whole ice at fragile stage 2, cracked ice at any other, with the web overlay.
class IceBubbleView : public WebBubbleView {
public:
    /// The fragile stage that shows whole ice.
    static constexpr int kFullIceFragile = 2;

    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Ice; }

    Engine::SpriteRenderer* m_baseRenderer = nullptr;
    std::shared_ptr<Engine::Sprite> m_iceFullSprite;
    std::shared_ptr<Engine::Sprite> m_iceBreakSprite;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
