/*
 * Keeps one scroll offset in map units, between 0 and the height by which the map exceeds the
 * viewport, and has drags, wheel steps and direct positioning all go through it. Each change is
 * clamped and then pushed by `Apply` to the content's rectangle and to the world map, so the two
 * stay in step.
 */
#include "shell/MapScrollView.h"

#include <algorithm>

#include "engine/kernel/Display.h"
#include "engine/kernel/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "shell/WorldMap.h"

namespace Morvu::LevelMapNS {

float MapScrollView::contentHeight() const { return m_worldMap ? m_worldMap->m_mapSize().y : 0.0f; }

// Zero when the map is missing or fits the viewport, which pins the offset to 0 and spares the
// normalized position a division by zero.
float MapScrollView::Range() const { return std::max(0.0f, contentHeight() - m_viewportHeight); }

float MapScrollView::verticalNormalizedPosition() const {
    const float range = Range();
    return range > 0.0f ? m_offset / range : 0.0f;
}

void MapScrollView::setVerticalNormalizedPosition(float position) {
    m_offset = std::clamp(position, 0.0f, 1.0f) * Range();
    Apply();
}

void MapScrollView::ScrollBy(float units) {
    m_offset = std::clamp(m_offset + units, 0.0f, Range());
    Apply();
}

void MapScrollView::Apply() {
    if (m_content) m_content->setAnchoredPosition({0.0f, -m_offset * kPixelsPerUnit});
    // The map wants its position from the viewport's centre: a height of 10 and an offset of 3
    // give -5 - 3 = -8.
    if (m_worldMap) m_worldMap->m_scrollContentPosition = {0.0f, -m_viewportHeight / 2 - m_offset};
}

void MapScrollView::OnBeginDrag(Engine::PointerEventData&) {}

void MapScrollView::OnDrag(Engine::PointerEventData& data) {
    const float width = static_cast<float>(Engine::Display::width());
    if (width <= 0.0f) return;
    // The content follows the pointer: dragging up shows what lies below.
    ScrollBy(-data.delta.y * m_viewportWidth / width);
}

void MapScrollView::OnEndDrag(Engine::PointerEventData&) {}

void MapScrollView::Update() {
    const float steps = Engine::Input::mouseScrollDelta().y;
    if (steps != 0.0f) ScrollBy(steps * kWheelStep);
}

void MapScrollView::OnEnable() {
    if (m_canvasGroup) m_canvasGroup->setInteractable(true);
}

void MapScrollView::OnDisable() {
    if (m_canvasGroup) m_canvasGroup->setInteractable(false);
}

}  // namespace Morvu::LevelMapNS
