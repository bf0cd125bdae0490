/*
 * Draws UI graphics through SDL in two ways: as triangles collected in a mesh and sent in one
 * geometry call, or as upright rectangles filled or copied directly. A mesh is used in the order
 * Begin, add, Draw, and only one can be under construction, since Begin hands out the same static
 * object. That mesh and the vertex buffer are kept between calls without locking, so drawing
 * belongs on one thread.
 */
#include "engine/ui/UIMesh.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/Texture.h"

namespace Engine {
namespace {
std::vector<SDL_Vertex>& DrawBuffer() {
    static std::vector<SDL_Vertex> buffer;
    return buffer;
}
// Clamping keeps the cast within a byte's range, and the added half rounds to nearest: 0.5 gives
// 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

// A reference kept from an earlier Begin is the same mesh, now emptied and recoloured, so finish
// with Draw before starting the next one.
UIMesh& UIMesh::Begin(Color color) {
    static UIMesh mesh;
    mesh.m_vertices.clear();
    mesh.m_color = color;
    return mesh;
}

void UIMesh::AddTriangle(Vector2 p0, Vector2 uv0, Vector2 p1, Vector2 uv1, Vector2 p2, Vector2 uv2) {
    m_vertices.push_back({p0, uv0});
    m_vertices.push_back({p1, uv1});
    m_vertices.push_back({p2, uv2});
}

// Split along the diagonal from corner 0 to corner 2 into six vertices, which is why the quad has
// to be convex.
void UIMesh::AddQuad(const Vector2 points[4], const Vector2 uvs[4]) {
    AddTriangle(points[0], uvs[0], points[1], uvs[1], points[2], uvs[2]);
    AddTriangle(points[2], uvs[2], points[3], uvs[3], points[0], uvs[0]);
}

void UIMesh::Draw(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!renderer || m_vertices.empty()) return;
    SDL_Color color{ToByte(m_color.r), ToByte(m_color.g), ToByte(m_color.b), ToByte(m_color.a)};
    auto& buffer = DrawBuffer();
    buffer.clear();
    for (const Vertex& v : m_vertices)
        buffer.push_back({SDL_FPoint{v.position.x, v.position.y}, color, SDL_FPoint{v.uv.x, v.uv.y}});
    SDL_RenderGeometry(renderer, texture, buffer.data(), static_cast<int>(buffer.size()), nullptr, 0);
}

void UIMesh::CopyUnscaled(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y, int width, int height,
                          Color modulation) {
    if (!renderer || !texture) return;
    // A texture keeps the modulation of its last copy, so both colour and alpha are set on each
    // call.
    SDL_SetTextureColorMod(texture, ToByte(modulation.r), ToByte(modulation.g), ToByte(modulation.b));
    SDL_SetTextureAlphaMod(texture, ToByte(modulation.a));
    const SDL_Rect dst{x, y, width, height};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
}

void UIMesh::DrawUpright(SDL_Renderer* renderer, Texture* texture, const SDL_Rect& source, const SDL_FRect& rect,
                         Color color, bool steadyColor) {
    if (!renderer || rect.w <= 0.0f || rect.h <= 0.0f) return;
    if (!texture) {
        // An opaque fill needs no blending, which makes it a plain fill.
        const Uint8 alpha = ToByte(color.a);
        SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
        SDL_RenderFillRectF(renderer, &rect);
        // Later draws find blending on, whatever mode was set before this call.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    if (Texture::IsSoftware(renderer)) {
        // Rounds both edges instead of the width, so rectangles sharing an edge meet without a gap
        // or overlap. With x 10.4 and width 5.2 the edges land on 10 and 16, giving 6 pixels, and
        // a neighbour starting at 15.6 also begins at 16.
        const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
        const int w = static_cast<int>(std::lround(rect.x + rect.w)) - x0;
        const int h = static_cast<int>(std::lround(rect.y + rect.h)) - y0;
        if (w <= 0 || h <= 0) return;
        Texture::SolidCore core;
        // A steady colour is worked into the sized copy itself. Any other is left out by asking
        // for white, and CopyUnscaled applies it at draw time. A null result falls through to the
        // scaled copy below.
        SDL_Texture* sized =
            texture->UploadSized(renderer, source, w, h, false, false, steadyColor ? color : Color::White(), &core);
        if (sized) {
            if (steadyColor)
                Texture::CopySized(renderer, sized, core, x0, y0, w, h);
            else
                CopyUnscaled(renderer, sized, x0, y0, w, h, color);
            return;
        }
    }
    SDL_Texture* upload = texture->Upload(renderer);
    if (!upload) return;
    SDL_SetTextureColorMod(upload, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(upload, ToByte(color.a));
    SDL_RenderCopyF(renderer, upload, &source, &rect);
    // Back to neutral, so the tint does not carry over to the next draw of this upload.
    SDL_SetTextureColorMod(upload, 255, 255, 255);
    SDL_SetTextureAlphaMod(upload, 255);
}

}  // namespace Engine
