/*
 * Fits a root canvas to the screen or to a camera's view, and finds which canvas in a nested chain
 * sets scale and sorting. UpdateRootLayout takes the scale from scaleFactor, sizes the rectangle
 * in canvas units, then places the transform using the shared camera view provider. Enabled
 * canvases are registered with CanvasSystem.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {
Canvas::CameraViewProvider& Provider() {
    // A canvas on a camera lives in that camera's world view while the camera is on.
    static Canvas::CameraViewProvider provider = [](const Camera& camera, Rect& worldView) {
        if (!camera.isActiveAndEnabled()) return false;
        worldView = camera.WorldView();
        return true;
    };
    return provider;
}
}  // namespace

// Replaces the provider for every canvas. With an empty function, camera canvases are laid out in
// screen pixels and count as rendering.
void Canvas::SetCameraViewProvider(CameraViewProvider provider) { Provider() = std::move(provider); }

void Canvas::setSortingLayerName(const std::string& name) {
    if (!SortingLayer::Exists(name)) Log::Error("Unknown sorting layer '" + name + "'");
    m_sortingLayerName = name;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk does not stop at the first canvas found; later hits overwrite `root`, leaving the
    // topmost.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

bool Canvas::drawsSeparately() const { return m_overrideSorting || isRootCanvas(); }

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs one canvas at a time to the nearest that draws separately. A root canvas does, which
    // ends the loop.
    while (!c->drawsSeparately()) {
        const Canvas* above = nullptr;
        for (const Transform* t = c->transform().parent(); t && !above; t = t->parent())
            above = t->gameObject()->GetComponent<Canvas>();
        if (!above) break;
        c = above;
    }
    return c;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    Vector2 ref = root->m_referenceResolution;
    float w = static_cast<float>(Display::width());
    float h = static_cast<float>(Display::height());
    if (ref.x <= 0.0f || ref.y <= 0.0f || w <= 0.0f || h <= 0.0f) return 1.0f;
    // Blending logarithms makes opposite ratios cancel: with a 1080x1920 reference, a 2160x960
    // screen gives 1 and -1, so a match of 0.5 yields 0 and a scale of 1.
    float logW = std::log2(w / ref.x);
    float logH = std::log2(h / ref.y);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, root->m_matchWidthOrHeight));
}

bool Canvas::IsRendering() const {
    const Canvas* root = rootCanvas();
    if (root->m_renderMode != RenderMode::ScreenSpaceCamera || !root->m_worldCamera || !Provider()) return true;
    Rect view;
    return Provider()(*root->m_worldCamera, view);
}

void Canvas::UpdateRootLayout() {
    if (!isRootCanvas()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float s = scaleFactor();
    Vector2 size{static_cast<float>(Display::width()) / s, static_cast<float>(Display::height()) / s};
    rt->DriveByCanvas(size);

    Vector2 center = size * s * 0.5f;  // screen centre: overlay canvases live in screen pixels
    float unitsPerCanvasUnit = s;
    Rect view;
    if (m_renderMode == RenderMode::ScreenSpaceCamera && m_worldCamera && Provider() &&
        Provider()(*m_worldCamera, view) && size.y > 0.0f) {
        center = view.center();
        // A view 10 world units high over a canvas 1920 units high gives about 0.0052.
        unitsPerCanvasUnit = view.height / size.y;
    }
    Transform& t = transform();
    float z = t.position().z;
    t.setRotationZ(0.0f);
    // Dividing by the parent's scale cancels it, so the canvas keeps its intended world size. A
    // zero parent scale on x or y leaves the local scale unchanged.
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::One();
    if (parentScale.x != 0.0f && parentScale.y != 0.0f)
        t.setLocalScale({unitsPerCanvasUnit / parentScale.x, unitsPerCanvasUnit / parentScale.y, 1.0f});
    t.setPosition({center.x, center.y, z});
}

Affine2D Canvas::RootToScreen() const {
    float s = scaleFactor();
    Affine2D a;
    a.a = s;
    a.d = s;
    // The canvas origin lands at the screen centre: (540, 960) on a 1080x1920 screen.
    a.tx = static_cast<float>(Display::width()) * 0.5f;
    a.ty = static_cast<float>(Display::height()) * 0.5f;
    return a;
}

void Canvas::Awake() {
    // UpdateRootLayout does nothing without a RectTransform.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() { CanvasSystem::Register(this); }
void Canvas::OnDisable() { CanvasSystem::Unregister(this); }

}  // namespace Engine
