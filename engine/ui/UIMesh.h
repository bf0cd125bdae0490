#pragma once
// Triangles for one UI draw call, in SDL's drawing space, with texture coordinates and a colour.
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class UIMesh {
public:
    /// Starts a new mesh in the shared buffer (no allocation once the buffer has grown).
    static UIMesh& Begin(Color color);

    void AddTriangle(Vector2 p0, Vector2 uv0, Vector2 p1, Vector2 uv1, Vector2 p2, Vector2 uv2);
    /// Corners in order lower-left, upper-left, upper-right, lower-right (any convex quad).
    void AddQuad(const Vector2 points[4], const Vector2 uvs[4]);
    /// Draws the triangles with the texture (or plain colour when null).
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture);

private:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
    };
    std::vector<Vertex> m_vertices;
    Color m_color;
};

}  // namespace Engine
