#include "engine/render/SpriteRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {
// A colour that changed in frames this close to each other, and lately, is being animated.
constexpr int kAnimatedColorFrames = 2;
}  // namespace

Vector2 SpriteRenderer::size() const {
    if (m_hasSize) return m_size;
    return m_sprite ? m_sprite->size() : Vector2{};
}

void SpriteRenderer::setColor(Color color) {
    if (color == m_color) return;
    m_color = color;
    const int frame = Time::frameCount();
    if (frame != m_colorFrame) m_previousColorFrame = m_colorFrame;
    m_colorFrame = frame;
}

void SpriteRenderer::setSize(Vector2 size) {
    m_size = size;
    m_hasSize = true;
    m_cornersStamp = 0;
}

const Vector2* SpriteRenderer::Corners() const {
    const uint64_t stamp = transform().hierarchyChangeStamp();
    if (stamp == m_cornersStamp) return m_corners;
    Vector2 s = size();
    Vector2 pivot = m_sprite ? m_sprite->pivot() : Vector2{0.5f, 0.5f};
    // Flipping mirrors the quad, image and all, about the pivot.
    float x0 = -pivot.x * s.x, x1 = (1.0f - pivot.x) * s.x;
    float y0 = -pivot.y * s.y, y1 = (1.0f - pivot.y) * s.y;
    if (m_flipX) x0 = -x0, x1 = -x1;
    if (m_flipY) y0 = -y0, y1 = -y1;
    Affine2D m = transform().localToWorld();
    m_corners[0] = m.Apply({x0, y0});
    m_corners[1] = m.Apply({x1, y0});
    m_corners[2] = m.Apply({x1, y1});
    m_corners[3] = m.Apply({x0, y1});
    m_cornersStamp = stamp;
    return m_corners;
}

Rect SpriteRenderer::ComputeBounds() const {
    if (!m_sprite) return {};
    const Vector2* c = Corners();
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    if (!m_sprite || m_color.a <= 0.0f) return;
    Texture* texture = m_sprite->texture();
    const Vector2* corners = Corners();
    Rect src = m_sprite->rect();
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    QuadBatch& batch = QuadBatch::Shared();
    // The software renderer copies unturned sprites as rectangles, far faster than it draws triangles; an
    // accelerated one draws every sprite as two triangles of the shared batch, one call per run of a texture.
    if (ctx.software && std::fabs(corners[0].y - corners[1].y) < 1e-6f && std::fabs(corners[0].x - corners[3].x) < 1e-6f) {
        Vector2 a = ctx.WorldToPixel(corners[0]), b = ctx.WorldToPixel(corners[2]);
        SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        const bool flipH = a.x > b.x, flipV = a.y < b.y;
        SDL_Rect pixels{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
                        static_cast<int>(src.height)};
        // A copy made once at the drawn size is blitted: no scaling, no flipping per frame.
        SDL_Rect whole{};
        whole.w = static_cast<int>(std::lround(dst.w));
        whole.h = static_cast<int>(std::lround(dst.h));
        if (whole.w <= 0 || whole.h <= 0) return;
        whole.x = static_cast<int>(std::lround(dst.x + (dst.w - static_cast<float>(whole.w)) * 0.5f));
        whole.y = static_cast<int>(std::lround(dst.y + (dst.h - static_cast<float>(whole.h)) * 0.5f));
        // A steady colour is baked into the copy as well; one that is being animated is applied per frame.
        const bool steady = Time::frameCount() - m_colorFrame > kAnimatedColorFrames ||
                            m_colorFrame - m_previousColorFrame > kAnimatedColorFrames;
        Texture::SolidCore core;
        SDL_Texture* upload = texture->UploadSized(ctx.renderer, pixels, whole.w, whole.h, flipH, flipV,
                                                   steady ? m_color : Color::White(), &core);
        batch.Flush(ctx);
        if (upload && steady) {
            Texture::CopySized(ctx.renderer, upload, core, whole.x, whole.y, whole.w, whole.h);
            return;
        }
        if (upload) {
            SDL_SetTextureColorMod(upload, byte(m_color.r), byte(m_color.g), byte(m_color.b));
            SDL_SetTextureAlphaMod(upload, byte(m_color.a));
            SDL_RenderCopy(ctx.renderer, upload, nullptr, &whole);
            return;
        }
        // Too large for a sized copy: the renderer scales the piece itself.
        upload = texture->Upload(ctx.renderer);
        if (!upload) return;
        int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(upload, byte(m_color.r), byte(m_color.g), byte(m_color.b));
        SDL_SetTextureAlphaMod(upload, byte(m_color.a));
        SDL_RenderCopyExF(ctx.renderer, upload, &pixels, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(upload, 255, 255, 255);
        SDL_SetTextureAlphaMod(upload, 255);
        return;
    }
    SDL_Texture* upload = texture->Upload(ctx.renderer);
    if (!upload) return;
    // Texture coordinates: the sprite rect, with v growing downwards in the image. Turned sprites of one
    // texture go out together.
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    Vector2 uv0{src.x / w, (src.y + src.height) / h};
    Vector2 uv1{(src.x + src.width) / w, src.y / h};
    batch.Use(ctx, upload);
    batch.Add(ctx, corners, uv0, uv1, m_color);
}

}  // namespace Engine
