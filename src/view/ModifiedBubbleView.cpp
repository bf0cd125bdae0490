#include "view/ModifiedBubbleView.h"

#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Morvu::BubbleGameNS {

Engine::SpriteRenderer* ModifiedBubbleView::MainRenderer() {
    if (m_mainRenderer == nullptr) m_mainRenderer = gameObject()->GetComponentInChildren<Engine::SpriteRenderer>(true);
    return m_mainRenderer;
}

Engine::Transform* ModifiedBubbleView::CahcedMainRendererTransform() {
    Engine::SpriteRenderer* renderer = MainRenderer();
    return renderer != nullptr ? &renderer->transform() : nullptr;
}

void ModifiedBubbleView::ResetState() {
    BubbleView::ResetState();
    if (Engine::Transform* main = CahcedMainRendererTransform()) {
        Engine::Tweens::Kill(main);
        main->setLocalScale({1, 1, 1});
    }
}

void ModifiedBubbleView::OnConstruct() {
    const std::shared_ptr<Engine::Sprite>& sprite = m_def->modifiedAddState ? m_addSprite : m_subtractSprite;
    Engine::SpriteRenderer* renderer = MainRenderer();
    if (renderer != nullptr && sprite != nullptr) renderer->setSprite(sprite);
}

void ModifiedBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_mainRenderer = nullptr;
}

}  // namespace Morvu::BubbleGameNS
