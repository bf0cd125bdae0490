/*
 * Builds sprites from a texture, a pixel rectangle and a pivot, either loaded from a path or drawn
 * procedurally. Circle, Square and RoundedBox all go through Shape, which draws a rounded box with
 * a different corner radius for each and caches the result by name.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/Texture.h"

namespace Engine {
namespace {
// Pixels across a procedural shape; enough for smooth edges on a phone-sized screen.
constexpr int kShapePixels = 128;

/// Coverage of a pixel by a shape given the signed distance (pixels) of its centre to the edge.
float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

// The radius is a share of the shape's width. The name alone is the cache key, so each name must
// stand for one radius. Callers asking for the same name share one sprite, which the cache keeps
// alive.
std::shared_ptr<Sprite> Shape(const std::string& name, float cornerRadius) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const float half = kShapePixels * 0.5f;
    const float corner = cornerRadius * kShapePixels;
    auto texture = Texture::Create(kShapePixels, kShapePixels, [&](int x, int y) {
        // Distance to a rounded box of half size `half` whose corners are circles of radius `corner`.
        float px = std::fabs(x + 0.5f - half) - (half - corner);
        // Pixel centres are measured from the middle. For a circle corner equals half (64), so px
        // and py are plain distances from the centre; for a square corner is 0 and they are
        // distances to the sides.
        float py = std::fabs(y + 0.5f - half) - (half - corner);
        float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
        // Negative only where both px and py are, so inside the inner box the sum still gives a
        // signed distance.
        float inside = std::min(std::max(px, py), 0.0f);
        return Color(1, 1, 1, Coverage(outside + inside - corner));
    });
    auto sprite = Sprite::Create(texture, {0, 0, static_cast<float>(kShapePixels), static_cast<float>(kShapePixels)},
                                 {0.5f, 0.5f}, static_cast<float>(kShapePixels), name);
    cache.emplace(name, sprite);
    return sprite;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect pixelRect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
    if (!texture) return nullptr;
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->m_texture = std::move(texture);
    sprite->m_rect = pixelRect;
    sprite->m_pivot = pivot;
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->m_name = std::move(name);
    return sprite;
}

// Changes the sprite in place, so whoever holds it sees the new image. The pivot and name stay,
// and a scale of zero or less keeps the current one.
void Sprite::Replace(std::shared_ptr<Texture> texture, Rect pixelRect, float pixelsPerUnit, float rasterScale) {
    if (!texture) return;
    m_texture = std::move(texture);
    m_rect = pixelRect;
    if (pixelsPerUnit > 0.0f) m_pixelsPerUnit = pixelsPerUnit;
    if (rasterScale > 0.0f) m_rasterScale = rasterScale;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, float pixelsPerUnit) {
    auto texture = Texture::Load(path);
    if (!texture) return nullptr;
    Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // "ui/icon.png" gives "icon". Without a slash, npos + 1 wraps to 0 and the whole path is kept;
    // without a dot nothing is cut off.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    return Create(texture, rect, {0.5f, 0.5f}, pixelsPerUnit, name);
}

std::shared_ptr<Sprite> Sprite::Circle() { return Shape("Circle", 0.5f); }
std::shared_ptr<Sprite> Sprite::Square() { return Shape("Square", 0.0f); }
std::shared_ptr<Sprite> Sprite::RoundedBox(float cornerRadius) {
    float r = std::clamp(cornerRadius, 0.0f, 0.5f);
    // Rounded to hundredths so that close radii share a texture: 0.123 gives key 12 and is drawn
    // with 0.12. The clamp limits the keys to 0 through 50.
    int key = static_cast<int>(std::lround(r * 100.0f));
    return Shape("RoundedBox" + std::to_string(key), key / 100.0f);
}

}  // namespace Engine
