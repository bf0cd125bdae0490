#pragma once
// A piece of a texture placed around a pivot, sized in world units by its pixels per unit.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/fwd.h"

namespace Engine {

class Sprite {
public:
    /// `pixelRect` in texture pixels (origin at the top left), `pivot` as a share of the rect from its lower left.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect pixelRect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, std::string name = {});
    /// A whole image file as a sprite; null (logged) when it cannot be read.
    static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100.0f);
    /// Procedural white shapes one world unit across, to be tinted: a disc, a square, a box with rounded corners
    /// (`cornerRadius` as a share of the side, at most 0.5).
    static std::shared_ptr<Sprite> Circle();
    static std::shared_ptr<Sprite> Square();
    static std::shared_ptr<Sprite> RoundedBox(float cornerRadius);

    const std::string& name() const { return m_name; }
    Texture* texture() const { return m_texture.get(); }
    const std::shared_ptr<Texture>& sharedTexture() const { return m_texture; }
    Rect rect() const { return m_rect; }
    Vector2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    /// Width and height in world units.
    Vector2 size() const { return {m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit}; }
    /// Texture pixels per authored pixel: 1 for images drawn at their own size, the raster scale for vector art.
    float rasterScale() const { return m_rasterScale; }
    /// The rect's size in authored pixels (what a UI image at its native size covers at the reference resolution).
    Vector2 nativeSize() const { return {m_rect.width / m_rasterScale, m_rect.height / m_rasterScale}; }
    /// Puts a new image in place (vector art drawn again at another scale): the world size follows the new rect
    /// and pixels per unit, so keeping both in one proportion keeps the sprite's size. Renderers holding the
    /// sprite draw the new image from the next frame on.
    void Replace(std::shared_ptr<Texture> texture, Rect pixelRect, float pixelsPerUnit, float rasterScale);

private:
    Sprite() = default;
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.0f;
    float m_rasterScale = 1.0f;
    std::string m_name;
};

}  // namespace Engine
