/*
 * Moves a rectangle's top edge to the top of the safe area as seen by its canvas's camera. Start
 * caches the rectangle and runs the adjustment once; UpdatePadding can run again, since it
 * measures the current gap each time and does nothing when the edge is in place.
 */
#include "core/SafeArea_TopPadding.h"

#include <string>

#include "core/GameUtility.h"
#include "core/SafeArea.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Morvu {
namespace {
constexpr int kTopLeft = 1;

/// The camera that draws `canvas`: its own, or its root canvas's.
Engine::Camera* CanvasCamera(const Engine::Canvas& canvas) {
    if (Engine::Camera* camera = canvas.worldCamera()) return camera;
    return canvas.rootCanvas()->worldCamera();
}
}  // namespace

void SafeArea_TopPadding::Start() {
    m_rectTransform = GetComponent<Engine::RectTransform>();
    UpdatePadding();
}

// Without the remap a clone could go on adjusting the original's rectangle.
void SafeArea_TopPadding::OnCloned(const Engine::CloneMap& map) { m_rectTransform = map.Remap(m_rectTransform); }

void SafeArea_TopPadding::UpdatePadding() {
    if (!m_rectTransform) {
        Engine::Log::Error("SafeArea_TopPadding on '" + gameObject()->name() + "' has no rectangle");
        return;
    }
    const Engine::Canvas* canvas = GameUtility::GetCanvas(transform());
    const Engine::Camera* camera = canvas ? CanvasCamera(*canvas) : nullptr;
    if (!camera) {
        Engine::Log::Error("SafeArea_TopPadding on '" + gameObject()->name() + "' has no canvas camera above it");
        return;
    }
    // The view's top edge lies one orthographic size above the camera: at y 0, size 6 and a
    // padding of 0.5, the safe top is 5.5.
    const float safeTop =
        camera->transform().position().y + camera->orthographicSize() - SafeArea::GetTopPaddingInWorld(*camera);
    m_rectTransform->GetWorldCorners(m_corners);
    const float delta = safeTop - m_corners[kTopLeft].y;
    if (Engine::Mathf::Approximately(delta, 0.0f)) return;
    // The gap is in world units while the rectangle's offsets are in local ones; under a scale of
    // 0.01 a gap of -0.5 becomes -50.
    const float local = transform().InverseTransformVector({0.0f, delta}).y;
    if (m_keepHeight) {
        const Engine::Vector2 position = m_rectTransform->anchoredPosition();
        m_rectTransform->setAnchoredPosition({position.x, position.y + local});
    } else {
        // Only the top edge moves here, so the height changes by the same amount, whereas the
        // branch above shifts the whole rectangle.
        const Engine::Vector2 offset = m_rectTransform->offsetMax();
        m_rectTransform->setOffsetMax({offset.x, offset.y + local});
    }
}

}  // namespace Morvu
