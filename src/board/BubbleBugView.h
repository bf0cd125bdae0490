#pragma once
// The picture of a bug on a bubble.
#include "engine/kernel/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

/// A spider or beetle sitting on a board bubble; the bug rules move it.
class BubbleBugView : public Engine::Component {
public:
    enum class BugType { None = 0, Spider = 1, Beetle = 2 };

    BugType m_bugType = BugType::None;
    Engine::Transform* m_transform = nullptr;
    Engine::SpriteRenderer* m_renderer = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override {
        m_transform = map.Remap(m_transform);
        m_renderer = map.Remap(m_renderer);
    }
};

}  // namespace Morvu::BubbleGameNS
