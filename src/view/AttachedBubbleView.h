#pragma once
// A collectable item stuck onto a colour bubble.
#include "engine/kernel/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

/// One collectable item view sitting on its bubble.
class AttachedBubbleView : public Engine::Component {
public:
    enum class CollectableBubleType { None = 0, Christmas = 1 };

    CollectableBubleType m_type = CollectableBubleType::None;
    Engine::SpriteRenderer* m_renderer = nullptr;
    Engine::SpriteRenderer* m_coverSprite = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override {
        m_renderer = map.Remap(m_renderer);
        m_coverSprite = map.Remap(m_coverSprite);
    }
};

}  // namespace Morvu::BubbleGameNS
