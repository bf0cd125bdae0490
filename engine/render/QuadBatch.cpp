/*
 * Turns quads into pixel-space vertices and six indices each, and hands a whole run to SDL in one
 * call. Use comes before the Adds that want its texture, since a change of texture flushes what is
 * pending. Corners are mapped to pixels as they are added, so a queued quad keeps the view of the
 * context it was added with.
 */
#include "engine/render/QuadBatch.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace Engine {

struct QuadBatch::Storage {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

QuadBatch& QuadBatch::Shared() {
    static QuadBatch batch;
    return batch;
}

QuadBatch::QuadBatch() : m_storage(std::make_unique<Storage>()) {}
QuadBatch::~QuadBatch() = default;

void QuadBatch::Push(const RenderContext& ctx, Vector2 world, Vector2 uv, Color color) {
    Vector2 p = ctx.WorldToPixel(world);
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    v.tex_coord = {uv.x, uv.y};
    // Flush resets the count but leaves the vector's size, so old slots are overwritten and the
    // vector grows only past the largest batch so far.
    if (static_cast<int>(m_storage->vertices.size()) <= m_vertexCount) m_storage->vertices.push_back(v);
    else m_storage->vertices[m_vertexCount] = v;
    ++m_vertexCount;
}

void QuadBatch::Add(const RenderContext& ctx, const Vector2 corners[4], Vector2 uv0, Vector2 uv1, Color color) {
    int base = m_vertexCount;
    Push(ctx, corners[0], {uv0.x, uv0.y}, color);
    Push(ctx, corners[1], {uv1.x, uv0.y}, color);
    Push(ctx, corners[2], {uv1.x, uv1.y}, color);
    Push(ctx, corners[3], {uv0.x, uv1.y}, color);
    // Two triangles sharing the diagonal from corner 0 to 2; with base 4 they are 4, 5, 6 and 4,
    // 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) m_storage->indices.push_back(base + i);
}

void QuadBatch::Add(const RenderContext& ctx, const Vector2 corners[4], const Color colors[4]) {
    int base = m_vertexCount;
    for (int i = 0; i < 4; ++i) Push(ctx, corners[i], {0, 0}, colors[i]);
    for (int i : {0, 1, 2, 0, 2, 3}) m_storage->indices.push_back(base + i);
}

void QuadBatch::Use(const RenderContext& ctx, SDL_Texture* texture) {
    if (texture == m_texture) return;
    Flush(ctx);
    m_texture = texture;
}

void QuadBatch::Flush(const RenderContext& ctx) {
    if (m_vertexCount > 0 && ctx.renderer)
        SDL_RenderGeometry(ctx.renderer, m_texture, m_storage->vertices.data(), m_vertexCount,
                           m_storage->indices.data(), static_cast<int>(m_storage->indices.size()));
    // Emptied even when there is no SDL renderer: those quads are dropped, not kept for later.
    m_vertexCount = 0;
    m_storage->indices.clear();
}

}  // namespace Engine
