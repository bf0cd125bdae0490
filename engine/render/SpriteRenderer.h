#pragma once
// Draws a sprite (loaded or procedural) at its object, tinted, flipped and sized.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void setSprite(std::shared_ptr<Sprite> sprite) {
        m_sprite = std::move(sprite);
        m_cornersStamp = 0;
    }
    /// Tint, alpha included.
    Color color() const { return m_color; }
    void setColor(Color color);
    bool flipX() const { return m_flipX; }
    void setFlipX(bool flip) {
        m_flipX = flip;
        m_cornersStamp = 0;
    }
    bool flipY() const { return m_flipY; }
    void setFlipY(bool flip) {
        m_flipY = flip;
        m_cornersStamp = 0;
    }
    /// The drawn size in local units: the sprite's own size unless set.
    Vector2 size() const;
    void setSize(Vector2 size);
    void ResetSize() {
        m_hasSize = false;
        m_cornersStamp = 0;
    }

    void Draw(const RenderContext& ctx) override;

protected:
    Rect ComputeBounds() const override;

private:
    /// The quad's corners in world space, starting at the image's lower left corner and going round it
    /// (kept until the transforms or the sprite's settings change).
    const Vector2* Corners() const;

    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
    // The frames the colour last changed in, and the time before: next to the colour, which an animated tint
    // writes with them.
    int m_colorFrame = -1000;
    int m_previousColorFrame = -1000;
    Vector2 m_size{};
    bool m_hasSize = false;
    bool m_flipX = false;
    bool m_flipY = false;
    mutable Vector2 m_corners[4];
    mutable uint64_t m_cornersStamp = 0;  // hierarchy change stamp the corners were worked out at; 0: stale
};

}  // namespace Engine
