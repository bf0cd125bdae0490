/*
 * Does the arithmetic graphics share: mapping points between local space and the screen, blending
 * the final colour, and judging whether that colour has settled.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

float GraphicDrawContext::PixelsPerUnit() const { return localToScreen.ApplyVector({0.0f, 1.0f}).Magnitude(); }

Vector2 GraphicDrawContext::ToDrawSpace(Vector2 local) const {
    Vector2 p = localToScreen.Apply(local);
    // Flips y from a bottom to a top origin: at a screen height of 600, y 100 becomes 500.
    return {p.x, static_cast<float>(screenHeight) - p.y};
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = m_color * m_stateTint;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::NoteDrawnColor(Color drawn) {
    constexpr int kAnimatedFrames = 2;
    const int frame = Time::frameCount();
    if (drawn != m_drawn) {
        m_drawn = drawn;
        // Several colours noted within one frame count as one change, so the earlier change keeps
        // its frame number.
        if (frame != m_drawnChanged) m_drawnChangedBefore = m_drawnChanged;
        m_drawnChanged = frame;
    }
    // True once the colour has held for more than two frames, or if its last two changes were more
    // than two frames apart. Changes at frames 10 and 11 give false through frame 13 and true from
    // 14.
    return frame - m_drawnChanged > kAnimatedFrames || m_drawnChanged - m_drawnChangedBefore > kAnimatedFrames;
}

bool Graphic::Raycast(Vector2 screenPoint, const GraphicDrawContext& context) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    const Affine2D& m = context.localToScreen;
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;  // scaled to nothing
    Affine2D toLocal = m.Inverse();
    Vector2 local = toLocal.Apply(screenPoint);
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace Engine
