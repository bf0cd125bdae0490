#include "view/BlackHoleBubbleView.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Morvu::BubbleGameNS {

void BlackHoleBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_renderer == nullptr) return;
    Engine::Tweens::Kill(&m_renderer->transform());
    m_renderer->transform().setLocalScale({1, 1, 1});
}

void BlackHoleBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_renderer = map.Remap(m_renderer);
}

}  // namespace Morvu::BubbleGameNS
