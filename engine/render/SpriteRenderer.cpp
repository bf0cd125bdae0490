#include "engine/render/SpriteRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/kernel/GameObject.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Texture.h"

namespace Engine {

Vector2 SpriteRenderer::size() const {
    if (m_hasSize) return m_size;
    return m_sprite ? m_sprite->size() : Vector2{};
}

void SpriteRenderer::setSize(Vector2 size) {
    m_size = size;
    m_hasSize = true;
}

void SpriteRenderer::Corners(Vector2 out[4]) const {
    Vector2 s = size();
    Vector2 pivot = m_sprite ? m_sprite->pivot() : Vector2{0.5f, 0.5f};
    // Flipping mirrors the quad, image and all, about the pivot.
    float x0 = -pivot.x * s.x, x1 = (1.0f - pivot.x) * s.x;
    float y0 = -pivot.y * s.y, y1 = (1.0f - pivot.y) * s.y;
    if (m_flipX) x0 = -x0, x1 = -x1;
    if (m_flipY) y0 = -y0, y1 = -y1;
    Affine2D m = transform().localToWorld();
    out[0] = m.Apply({x0, y0});
    out[1] = m.Apply({x1, y0});
    out[2] = m.Apply({x1, y1});
    out[3] = m.Apply({x0, y1});
}

Rect SpriteRenderer::ComputeBounds() const {
    if (!m_sprite) return {};
    Vector2 c[4];
    Corners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    if (!m_sprite || m_color.a <= 0.0f) return;
    Texture* texture = m_sprite->texture();
    SDL_Texture* upload = texture->Upload(ctx.renderer);
    if (!upload) return;
    Vector2 corners[4];
    Corners(corners);
    Rect src = m_sprite->rect();
    // Unturned sprites are copied as rectangles, which the software renderer does far faster than triangles.
    if (std::fabs(corners[0].y - corners[1].y) < 1e-6f && std::fabs(corners[0].x - corners[3].x) < 1e-6f) {
        Vector2 a = ctx.WorldToPixel(corners[0]), b = ctx.WorldToPixel(corners[2]);
        SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        SDL_Rect pixels{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
                        static_cast<int>(src.height)};
        int flip = (a.x > b.x ? SDL_FLIP_HORIZONTAL : 0) | (a.y < b.y ? SDL_FLIP_VERTICAL : 0);
        auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        SDL_SetTextureColorMod(upload, byte(m_color.r), byte(m_color.g), byte(m_color.b));
        SDL_SetTextureAlphaMod(upload, byte(m_color.a));
        SDL_RenderCopyExF(ctx.renderer, upload, &pixels, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(upload, 255, 255, 255);
        SDL_SetTextureAlphaMod(upload, 255);
        return;
    }
    // Texture coordinates: the sprite rect, with v growing downwards in the image.
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    Vector2 uv0{src.x / w, (src.y + src.height) / h};
    Vector2 uv1{(src.x + src.width) / w, src.y / h};
    QuadBatch& batch = QuadBatch::Shared();
    batch.Add(ctx, corners, uv0, uv1, m_color);
    batch.Flush(ctx, upload);
}

}  // namespace Engine
