#pragma once
// Collects coloured, textured quads and draws them with one SDL geometry call.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"

struct SDL_Vertex;

namespace Engine {

class QuadBatch {
public:
    /// The batch renderers share while a camera draws (drawing is one renderer at a time).
    static QuadBatch& Shared();

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// A quad of four world corners (counterclockwise from the lower left) with texture coordinates
    /// (u0, v0) at the lower left and (u1, v1) at the upper right, tinted by `color`.
    void Add(const RenderContext& ctx, const Vector2 corners[4], Vector2 uv0, Vector2 uv1, Color color);
    /// The same with a colour per corner and no texture coordinates.
    void Add(const RenderContext& ctx, const Vector2 corners[4], const Color colors[4]);
    /// Draws what was added (untextured when `texture` is null) and empties the batch.
    void Flush(const RenderContext& ctx, SDL_Texture* texture);
    bool empty() const { return m_vertexCount == 0; }

private:
    void Push(const RenderContext& ctx, Vector2 world, Vector2 uv, Color color);
    struct Storage;
    std::unique_ptr<Storage> m_storage;
    int m_vertexCount = 0;
};

}  // namespace Engine
