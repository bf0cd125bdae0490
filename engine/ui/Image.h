#pragma once
// A UI image: a sprite, or a plain rectangle of its colour, optionally filled only in part.
#include <memory>

#include "engine/ui/Graphic.h"

namespace Engine {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial: Bottom 0, Right 1, Top 2, Left 3.
    using FillOrigin = int;

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void setSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod method) { m_fillMethod = method; }
    FillOrigin fillOrigin() const { return m_fillOrigin; }
    void setFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }
    bool fillClockwise() const { return m_fillClockwise; }
    void setFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    /// Gives the rectangle the sprite's pixel size.
    void SetNativeSize();

    void Draw(SDL_Renderer* renderer, const GraphicDrawContext& context) override;
    /// A plain rectangle (no sprite, not filled in part) of an opaque colour, upright, over the whole surface.
    bool CoversScreen(const GraphicDrawContext& context, int width, int height) const override;

private:
    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    FillOrigin m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
};

}  // namespace Engine
