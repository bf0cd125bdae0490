#pragma once
// Collects coloured, textured quads and draws them with one SDL geometry call per run of one texture.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"

struct SDL_Vertex;

namespace Engine {

class QuadBatch {
public:
    /// The batch renderers share while a camera draws; the camera draws what is left when it is done.
    static QuadBatch& Shared();

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// The texture of the quads added next (null: untextured); quads of another texture are drawn first.
    void Use(const RenderContext& ctx, SDL_Texture* texture);
    /// A quad of four world corners (counterclockwise from the lower left) with texture coordinates
    /// (u0, v0) at the lower left and (u1, v1) at the upper right, tinted by `color`.
    void Add(const RenderContext& ctx, const Vector2 corners[4], Vector2 uv0, Vector2 uv1, Color color);
    /// The same with a colour per corner and no texture coordinates.
    void Add(const RenderContext& ctx, const Vector2 corners[4], const Color colors[4]);
    /// Draws what was added and empties the batch; whoever draws another way in between calls it first.
    void Flush(const RenderContext& ctx);
    bool empty() const { return m_vertexCount == 0; }

private:
    void Push(const RenderContext& ctx, Vector2 world, Vector2 uv, Color color);
    struct Storage;
    std::unique_ptr<Storage> m_storage;
    SDL_Texture* m_texture = nullptr;
    int m_vertexCount = 0;
};

}  // namespace Engine
