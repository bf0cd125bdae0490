#pragma once
// The component on a board bubble's collider object.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// Tells which board bubble a physics hit belongs to.
class BubbleCollider : public Engine::Component {
public:
    /// The shape of a single bubble's circle collider and of a three-cell slate's box, in cell widths.
    static constexpr float kCircleRadius = 0.5f;
    static constexpr Engine::Vector2 kSlateSize{3.0f, 1.0f};

    Engine::Transform* m_transform = nullptr;
    /// The board record the collider stands for, set by the board.
    OnBoardBubble* bubble = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override {
        m_transform = map.Remap(m_transform);
        bubble = nullptr;
    }
};

}  // namespace Morvu::BubbleGameNS
