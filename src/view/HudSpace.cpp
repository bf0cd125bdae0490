/*
 * Converts points, boxes and lengths between overlay canvases and the world by way of screen
 * pixels. A transform on an overlay canvas has its position in screen pixels already, so the
 * camera's screen and world conversions do the rest. Positions are read only after Sync, because a
 * stale rectangle would give a stale pixel. Results converted to the world are flattened to z = 0,
 * and without a camera the pixel values pass through unconverted.
 */
#include "view/HudSpace.h"

#include "core/GameUtility.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Morvu::BubbleGameNS {

const Engine::Camera* HudSpace::CameraOf(const Engine::Transform& transform) {
    const Engine::Canvas* canvas = GameUtility::GetCanvas(transform, true);
    if (canvas != nullptr && canvas->worldCamera() != nullptr) return canvas->worldCamera();
    return Engine::Camera::main();
}

void HudSpace::Sync(const Engine::Transform& transform) {
    // The nearest rectangle's corners bring the whole chain up to its root canvas up to date.
    for (const Engine::Transform* t = &transform; t != nullptr; t = t->parent())
        if (auto* rect = t->gameObject()->GetComponent<Engine::RectTransform>()) {
            Engine::Vector3 corners[4];
            rect->GetWorldCorners(corners);
            return;
        }
}

Engine::Vector3 HudSpace::WorldPosition(const Engine::Transform& transform) {
    // A point on no canvas already stands in the world.
    if (GameUtility::GetCanvas(transform) == nullptr) return transform.position();
    Sync(transform);
    const Engine::Vector3 screen = transform.position();
    const Engine::Camera* camera = CameraOf(transform);
    if (camera == nullptr) return screen;
    Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    world.z = 0.0f;
    return world;
}

Engine::Bounds HudSpace::WorldBounds(Engine::RectTransform& rect) {
    const Engine::Bounds screen = GameUtility::GetBoundsInWorld(rect);
    const Engine::Camera* camera = CameraOf(rect.transform());
    if (camera == nullptr) return screen;
    Engine::Vector3 min = camera->ScreenToWorldPoint(screen.min());
    Engine::Vector3 max = camera->ScreenToWorldPoint(screen.max());
    min.z = max.z = 0.0f;
    Engine::Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

Engine::Vector2 HudSpace::WorldToLocal(Engine::Vector3 world, Engine::RectTransform& rect) {
    Sync(rect.transform());
    const Engine::Camera* camera = CameraOf(rect.transform());
    const Engine::Vector3 screen = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    // The z from WorldToScreenPoint is a distance from the camera, not a canvas coordinate, so 0
    // replaces it before the inverse transform.
    const Engine::Vector3 local = rect.transform().InverseTransformPoint({screen.x, screen.y, 0.0f});
    return {local.x, local.y};
}

float HudSpace::WorldPerCanvasUnit(const Engine::Transform& transform) {
    const Engine::Canvas* canvas = GameUtility::GetCanvas(transform, true);
    const Engine::Camera* camera = CameraOf(transform);
    if (canvas == nullptr || camera == nullptr) return 1.0f;
    const Engine::Vector3 a = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    // One canvas unit covers scaleFactor pixels, and subtracting the two points cancels the
    // camera's own position. With 100 pixels to a world unit and a scale factor of 2, the result
    // is 0.02.
    const Engine::Vector3 b = camera->ScreenToWorldPoint({canvas->scaleFactor(), 0.0f, 0.0f});
    return b.x - a.x;
}

}  // namespace Morvu::BubbleGameNS
