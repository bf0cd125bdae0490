/*
 * Each query walks from an object up through its parents and folds the enabled groups it meets
 * into one answer; a null object meets none, so it yields alpha 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"
#include "engine/kernel/GameObject.h"

namespace Engine {

void CanvasGroup::setAlpha(float alpha) { m_alpha = Mathf::Clamp01(alpha); }

namespace {
template <typename F>
void ForEachGroup(const GameObject* object, F f) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            const auto* group = c->As<CanvasGroup>();
            if (group && group->enabled() && !f(*group)) return;
        }
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    // The assignment's value is also the callback's result, so the first group that says no ends
    // the walk and leaves `allowed` false.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts(); });
    return allowed;
}

}  // namespace Engine
