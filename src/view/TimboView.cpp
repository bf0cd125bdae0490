#include "view/TimboView.h"

#include <algorithm>

#include "board/TimboController.h"
#include "engine/core/Math.h"
#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {

void TimboView::OnCreated(OnBoardBubble* bubble) {
    m_onboardBubble = bubble;
    BubbleSystem::TimboController::AddTimboView(this);
}

void TimboView::OnRemove() { BubbleSystem::TimboController::RemoveTimboView(this); }

void TimboView::OnCloned(const Engine::CloneMap& map) {
    for (Engine::Transform*& part : m_parts) part = map.Remap(part);
    m_onboardBubble = nullptr;
}

bool TimboView::IsPartShown(int index) const {
    return HasPart(index) && m_parts[static_cast<size_t>(index)]->gameObject()->activeSelf();
}

void TimboView::ShowPart(int index, bool shown) {
    if (!HasPart(index)) return;
    Engine::Transform& part = *m_parts[static_cast<size_t>(index)];
    part.gameObject()->SetActive(shown);
    if (shown) part.setLocalScale({1, 1, 1});
}

void TimboView::StartOpenAnimation(int index) { StartAnimation(index, true); }

void TimboView::StartCloseAnimation(int index) { StartAnimation(index, false); }

void TimboView::StartAnimation(int index, bool open) {
    if (index < 0 || index >= static_cast<int>(std::min(m_parts.size(), m_partAnimations.size()))) return;
    Engine::Transform* part = m_parts[static_cast<size_t>(index)];
    if (part == nullptr) return;
    m_partAnimations[static_cast<size_t>(index)] = {true, open, 0.0f};
    const float scale = open ? kPartHiddenScale : 1.0f;
    part->setLocalScale({scale, scale, scale});
    if (open) part->gameObject()->SetActive(true);
    m_hasAnimation = true;
}

void TimboView::TickAnimation(float dt) {
    bool any = false;
    for (size_t i = 0; i < m_partAnimations.size() && i < m_parts.size(); ++i) {
        PartAnimation& animation = m_partAnimations[i];
        if (!animation.running) continue;
        animation.elapsed += dt;
        const float t = Engine::Mathf::Clamp01(animation.elapsed / kPartAnimationDuration);
        const float scale = animation.open ? Engine::Mathf::Lerp(kPartHiddenScale, 1.0f, t)
                                           : Engine::Mathf::Lerp(1.0f, kPartHiddenScale, t);
        m_parts[i]->setLocalScale({scale, scale, scale});
        if (t < 1.0f) {
            any = true;
            continue;
        }
        animation.running = false;
        if (!animation.open) m_parts[i]->gameObject()->SetActive(false);
    }
    m_hasAnimation = any;
}

}  // namespace Morvu::BubbleGameNS
