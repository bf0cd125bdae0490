#pragma once
// Draws a sprite (loaded or procedural) at its object, tinted, flipped and sized.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void setSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    /// Tint, alpha included.
    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }
    bool flipX() const { return m_flipX; }
    void setFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void setFlipY(bool flip) { m_flipY = flip; }
    /// The drawn size in local units: the sprite's own size unless set.
    Vector2 size() const;
    void setSize(Vector2 size);
    void ResetSize() { m_hasSize = false; }

    void Draw(const RenderContext& ctx) override;

protected:
    Rect ComputeBounds() const override;

private:
    /// The quad's corners in world space, starting at the image's lower left corner and going round it.
    void Corners(Vector2 out[4]) const;

    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
    Vector2 m_size{};
    bool m_hasSize = false;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace Engine
