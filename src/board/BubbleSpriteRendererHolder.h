#pragma once
// A spare sprite renderer lent to a bubble.
namespace Engine {
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// One spare sprite-renderer object from the view pools: a blocker marker, cuttlefish ink or a wing.
class BubbleSpriteRendererHolder {
public:
    Engine::Transform* transform = nullptr;
    Engine::SpriteRenderer* spriteRenderer = nullptr;
};

}  // namespace Morvu::BubbleGameNS
