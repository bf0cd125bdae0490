/*
 * Puts a sorting group one order above a canvas whenever a caller passes that canvas in; between
 * such calls the sorting stays as it was.
 */
#include "data/GiftBoxAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Canvas.h"

namespace Morvu {

void GiftBoxAnimation::Awake() {
    if (!m_sortingGroup) m_sortingGroup = GetComponent<Engine::SortingGroup>();
}

void GiftBoxAnimation::OnCloned(const Engine::CloneMap& map) {
    m_sortingGroup = map.Remap(m_sortingGroup);
    m_animator = map.Remap(m_animator);
}

void GiftBoxAnimation::UpdateLayerFromCanvas(const Engine::Canvas& canvas) {
    Engine::SortingGroup* group = m_sortingGroup.get();
    if (!group) return;
    group->setSortingLayerName(canvas.sortingLayerName());
    // A canvas at order 900 puts the box at 901 in the same layer.
    group->setSortingOrder(canvas.sortingOrder() + 1);
}

}  // namespace Morvu
