/*
 * Turns a rectangle's width into three-point flight paths for birds. SetupPath must run before
 * GeneratePath, which reads the half-width stored in m_maxLocalBounds.
 */
#include "view/BirdFlyRange.h"

#include "core/GameUtility.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Morvu::BubbleGameNS {

void BirdFlyRange::SetupPath() {
    Engine::RectTransform* rect = m_rectTransform != nullptr ? m_rectTransform : GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return;
    const Engine::Bounds world = GameUtility::GetBoundsInWorld(*rect);
    const Engine::Vector3 lo = rect->transform().InverseTransformPoint(world.min());
    const Engine::Vector3 hi = rect->transform().InverseTransformPoint(world.max());
    m_maxLocalBounds.SetMinMax(lo, hi);
}

// With a half-width of 4, a start at (-2, 0) goes to (1, 2.5), then (9, 5.5), facing right. A
// start at x = 0 flies left.
BirdFlyRange::Path BirdFlyRange::GeneratePath(Engine::Vector3 s) const {
    const float a = s.x < 0.0f ? 1.0f : -1.0f;
    const Engine::Vector3 p1{s.x + kFirstLegSide * a, s.y + kFirstLegRise, s.z};
    const Engine::Vector3 p2{p1.x + a * 2.0f * m_maxLocalBounds.extents.x, p1.y + kSecondLegRise, s.z};
    return {s.x < 0.0f, {s, p1, p2}};
}

}  // namespace Morvu::BubbleGameNS
