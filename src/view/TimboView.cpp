/*
 * Shows, hides and animates the connector parts of a timbo bubble. Starting an animation only
 * queues it; TickAnimation does the scaling and switches parts on or off. The queue holds at most
 * one entry per part, and m_hasAnimation is updated whenever the queue changes.
 */
#include "view/TimboView.h"

#include <algorithm>

#include "board/TimboController.h"
#include "engine/core/Math.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Ease.h"

namespace Morvu::BubbleGameNS {

void TimboView::OnCreated(OnBoardBubble* bubble) {
    m_onboardBubble = bubble;
    BubbleSystem::TimboController::AddTimboView(this);
}

// OnDestroy calls this as well, so it can run twice for one view.
void TimboView::OnRemove() { BubbleSystem::TimboController::RemoveTimboView(this); }

void TimboView::OnCloned(const Engine::CloneMap& map) {
    for (Engine::Transform*& part : m_parts) part = map.Remap(part);
    // A clone starts without a bubble or queued animations, and joins the timbo rules only through
    // its own OnCreated.
    m_onboardBubble = nullptr;
    m_animationContext.clear();
    m_hasAnimation = false;
}

bool TimboView::IsPartShown(int index) const {
    return HasPart(index) && m_parts[static_cast<size_t>(index)]->gameObject()->activeSelf();
}

void TimboView::ShowPart(int index, bool shown) {
    if (!HasPart(index)) return;
    // A leftover entry would rescale the part on the next tick, and a closing one would hide it
    // again.
    std::erase_if(m_animationContext, [index](const AnimationContext& context) { return context.index == index; });
    m_hasAnimation = !m_animationContext.empty();
    Engine::Transform& part = *m_parts[static_cast<size_t>(index)];
    part.gameObject()->SetActive(shown);
    // A dropped animation may have left the part at some scale in between.
    if (shown) part.setLocalScale({1, 1, 1});
}

void TimboView::StartOpenAnimation(int index) { StartAnimation(index, true); }

void TimboView::StartCloseAnimation(int index) { StartAnimation(index, false); }

void TimboView::StartAnimation(int index, bool open) {
    const auto same = std::find_if(m_animationContext.begin(), m_animationContext.end(),
                                   [index](const AnimationContext& context) { return context.index == index; });
    if (same != m_animationContext.end()) {
        // A repeated request keeps the progress made so far; an opposite one restarts from time
        // zero, at its own starting scale.
        if (same->isOpen == open) return;
        m_animationContext.erase(same);
    }
    m_animationContext.push_back({open, 0.0f, index, 0.3f});
    m_hasAnimation = true;
}

void TimboView::TickAnimation(float dt) {
    // Walks backwards, so erasing entry i moves only entries already handled.
    for (size_t i = m_animationContext.size(); i-- > 0;) {
        AnimationContext& context = m_animationContext[i];
        context.time += dt;
        const float p = Engine::Mathf::Clamp01(context.duration > 0.0f ? context.time / context.duration : 1.0f);
        Engine::Transform* part = context.index >= 0 && context.index < static_cast<int>(m_parts.size())
                                      ? m_parts[static_cast<size_t>(context.index)]
                                      : nullptr;
        if (part != nullptr) {
            float scale;
            if (context.isOpen) {
                scale = Engine::Easing::Value(kPartHiddenScale, 1.0f, p, Engine::Ease::OutBack);
                // An opening part becomes active on its first tick, so IsPartShown can stay false
                // until then.
                if (!part->gameObject()->activeSelf()) part->gameObject()->SetActive(true);
            } else {
                scale = Engine::Easing::Value(1.0f, kPartHiddenScale, p, Engine::Ease::InBack);
            }
            part->setLocalScale({scale, scale, scale});
        }
        if (context.time >= context.duration) {
            // The part is hidden before the erase, after which `context` may no longer be used.
            if (!context.isOpen && part != nullptr) part->gameObject()->SetActive(false);
            m_animationContext.erase(m_animationContext.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    m_hasAnimation = !m_animationContext.empty();
}

}  // namespace Morvu::BubbleGameNS
