#pragma once
// The root of a UI tree: how it maps onto the screen, and where it sorts among the other canvases.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Transform.h"

namespace Engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

/// A canvas with no canvas above it is a root canvas: it lays itself over the whole screen, scaled from
/// its reference resolution (the scale blends the width and height ratios by `matchWidthOrHeight`).
/// Overlay canvases live in screen pixels (origin at the bottom left); a canvas on a camera lives in that
/// camera's world view when a camera view provider is set. A nested canvas draws as part of its parent
/// unless it overrides the sorting. Canvases draw above the world, sorted by sorting layer, then order.
class Canvas : public Component {
public:
    /// The world rectangle a camera shows; false when the camera does not render.
    using CameraViewProvider = std::function<bool(const Camera& camera, Rect& worldView)>;
    static void SetCameraViewProvider(CameraViewProvider provider);

    RenderMode renderMode() const { return m_renderMode; }
    void setRenderMode(RenderMode mode) { m_renderMode = mode; }
    /// Not owned; the camera system keeps it alive.
    Camera* worldCamera() const { return m_worldCamera; }
    void setWorldCamera(Camera* camera) { m_worldCamera = camera; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    /// An unknown layer logs an error and sorts as "Default".
    void setSortingLayerName(const std::string& name);
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void setOverrideSorting(bool value) { m_overrideSorting = value; }
    Vector2 referenceResolution() const { return m_referenceResolution; }
    void setReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; }
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void setMatchWidthOrHeight(float match) { m_matchWidthOrHeight = Mathf::Clamp01(match); }

    bool isRootCanvas() const;
    /// The topmost canvas above (or this one).
    Canvas* rootCanvas() const;
    /// A canvas that draws on its own: a root canvas, or a nested one that overrides the sorting.
    bool drawsSeparately() const;
    /// The canvas whose sorting this one uses.
    const Canvas* sortingCanvas() const;
    /// Screen pixels per canvas unit (of the root canvas).
    float scaleFactor() const;
    /// False when its camera does not render.
    bool IsRendering() const;

    /// Lays a root canvas over the screen (or its camera's view) and sizes its rectangle.
    void UpdateRootLayout();
    /// From the root canvas's local space (canvas units) to screen pixels, origin at the bottom left.
    Affine2D RootToScreen() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* m_worldCamera = nullptr;
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    Vector2 m_referenceResolution{1080.0f, 1920.0f};
    float m_matchWidthOrHeight = 0.5f;
};

}  // namespace Engine
