#pragma once
// An orthographic camera: draws the renderers on the layers it sees into its part of the screen.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/render/fwd.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    /// Half the height of the view in world units.
    float orthographicSize() const { return m_orthographicSize; }
    void setOrthographicSize(float size) { m_orthographicSize = size; }
    /// Width over height of the viewport.
    float aspect() const;
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color c) { m_backgroundColor = c; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void setClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    /// The object layers drawn (bit n for layer n).
    int cullingMask() const { return m_cullingMask; }
    void setCullingMask(int mask) { m_cullingMask = mask; }
    /// Cameras draw from the lowest depth up.
    float depth() const { return m_depth; }
    void setDepth(float depth);
    /// The viewport as shares of the screen, origin at the bottom left.
    Rect rect() const { return m_rect; }
    void setRect(Rect rect) { m_rect = rect; }
    int pixelWidth() const;
    int pixelHeight() const;

    /// Screen pixels (origin at the bottom left) to world; z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Viewport shares (0..1 across the camera's rect) to world and back.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// The world rectangle the camera sees.
    Rect WorldView() const;

    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static int allCamerasCount();
    static const std::vector<Camera*>& allCameras();

    /// Draws what the camera sees; the display calls it in depth order.
    void Render(SDL_Renderer* renderer);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Hook();
    void Unhook();
    /// The viewport in surface pixels (x, y from the top left).
    Rect PixelRect() const;

    float m_orthographicSize = 5.0f;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    int m_cullingMask = ~0;
    float m_depth = 0.0f;
    Rect m_rect{0, 0, 1, 1};
    ListenerId m_drawHook = 0;
};

}  // namespace Engine
