#pragma once
// A collectable item stuck onto a colour bubble.
#include "engine/anim/Animator.h"
#include "engine/kernel/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

/// One collectable item view sitting on its bubble: its icon, a cover shown while it sits there, and an
/// animator whose "Collect" state plays when the item is collected.
class AttachedBubbleView : public Engine::Component {
public:
    enum class CollectableBubleType { None = 0, Christmas = 1 };
    static constexpr const char* kCollectState = "Collect";

    AttachedBubbleView() = default;
    AttachedBubbleView(const AttachedBubbleView& other) = default;

    CollectableBubleType m_type = CollectableBubleType::None;
    Engine::SpriteRenderer* m_renderer = nullptr;
    Engine::Animator* m_animator = nullptr;
    Engine::SpriteRenderer* m_coverSprite = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override {
        m_renderer = map.Remap(m_renderer);
        m_animator = map.Remap(m_animator);
        m_coverSprite = map.Remap(m_coverSprite);
    }
};

}  // namespace Morvu::BubbleGameNS
