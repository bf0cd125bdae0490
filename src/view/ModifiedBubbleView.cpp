/*
 * Chooses the picture of a modified bubble from its definition and returns the view to a clean
 * state for reuse or copying. Resetting goes through the cached transform, which a copy must drop.
 */
#include "view/ModifiedBubbleView.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Morvu::BubbleGameNS {

Engine::Transform* ModifiedBubbleView::CahcedMainRendererTransform() {
    // The flag, not the pointer, marks the lookup as done, so a missing renderer is remembered as
    // null too.
    if (!m_hasCachedMainRendererTransform) {
        m_cachedMainRendererTransform = m_spriteRenderer != nullptr ? &m_spriteRenderer->transform() : nullptr;
        m_hasCachedMainRendererTransform = true;
    }
    return m_cachedMainRendererTransform;
}

void ModifiedBubbleView::ResetState() {
    BubbleView::ResetState();
    if (Engine::Transform* main = CahcedMainRendererTransform()) {
        // Killed before the scale is set, since a running tween would write its own scale over it.
        Engine::Tweens::Kill(main);
        main->setLocalScale({1, 1, 1});
    }
}

void ModifiedBubbleView::OnConstruct() {
    if (m_spriteRenderer != nullptr) m_spriteRenderer->setSprite(m_def->modifiedAddState ? m_addSprite : m_subtractSprite);
}

void ModifiedBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_spriteRenderer = map.Remap(m_spriteRenderer);
    // A copy looks its own renderer's transform up again.
    m_cachedMainRendererTransform = nullptr;
    m_hasCachedMainRendererTransform = false;
}

}  // namespace Morvu::BubbleGameNS
