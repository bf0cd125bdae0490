#pragma once
// Base of everything a canvas draws: a colour, a rectangle and whether the pointer can hit it.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Transform.h"

struct SDL_Renderer;

namespace Engine {

class RectTransform;

/// Where and how one graphic is drawn this frame.
struct GraphicDrawContext {
    /// From the graphic's local space (canvas units) to screen pixels, origin at the bottom left.
    Affine2D localToScreen;
    /// The product of the canvas groups above.
    float alpha = 1.0f;
    int screenHeight = 0;

    /// Screen pixels per local unit, measured along the local y axis.
    float PixelsPerUnit() const;
    /// A point in SDL's drawing space (y down from the top).
    Vector2 ToDrawSpace(Vector2 local) const;
};

class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool value) { m_raycastTarget = value; }
    /// A multiplier set by the selectable that drives this graphic (pressed, disabled).
    Color stateTint() const { return m_stateTint; }
    void setStateTint(Color tint) { m_stateTint = tint; }

    /// The rectangle on the same object; null when it has none.
    RectTransform* rectTransform() const;
    /// The colour as drawn: colour, state tint and the canvas groups' alpha.
    Color DrawColor(float groupAlpha) const;
    /// Notes the colour drawn this frame; true while it is not being animated (it did not change in two
    /// frames close together lately), so a copy tinted with it is worth keeping.
    bool NoteDrawnColor(Color drawn);

    virtual void Draw(SDL_Renderer* renderer, const GraphicDrawContext& context) = 0;
    /// Whether drawing it paints every pixel of a `width` x `height` surface opaque, so nothing drawn before
    /// it can show. False unless a graphic knows for sure.
    virtual bool CoversScreen(const GraphicDrawContext& context, int width, int height) const { return false; }
    /// Whether a screen point (origin at the bottom left) lies on the graphic's rectangle.
    virtual bool Raycast(Vector2 screenPoint, const GraphicDrawContext& context) const;

private:
    Color m_color = Color::White();
    Color m_stateTint = Color::White();
    bool m_raycastTarget = true;
    Color m_drawn = Color::Clear();
    int m_drawnChanged = -1000;
    int m_drawnChangedBefore = -1000;
};

}  // namespace Engine
