#pragma once
// The component on a board bubble's collider object.
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// Tells which board bubble a physics hit belongs to.
class BubbleCollider : public Engine::Component {
public:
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
