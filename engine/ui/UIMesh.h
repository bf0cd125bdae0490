#pragma once
// Triangles for one UI draw call, in SDL's drawing space, with texture coordinates and a colour.
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace Engine {

class Texture;

class UIMesh {
public:
    /// Starts a new mesh in the shared buffer (no allocation once the buffer has grown).
    static UIMesh& Begin(Color color);

    void AddTriangle(Vector2 p0, Vector2 uv0, Vector2 p1, Vector2 uv1, Vector2 p2, Vector2 uv2);
    /// Corners in order lower-left, upper-left, upper-right, lower-right (any convex quad).
    void AddQuad(const Vector2 points[4], const Vector2 uvs[4]);
    /// Draws the triangles with the texture (or plain colour when null).
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture);

    /// Draws an upright rectangle (SDL drawing space) with the `source` piece of `texture` (pixels from the
    /// top left), or in plain colour when `texture` is null, without triangles: the software renderer gets a
    /// copy made once at the drawn size, tinted with `color` when `steadyColor`.
    static void DrawUpright(SDL_Renderer* renderer, Texture* texture, const SDL_Rect& source, const SDL_FRect& rect,
                            Color color, bool steadyColor);
    /// The same for a texture already at its drawn size, copied pixel for pixel at `x`, `y`.
    static void CopyUnscaled(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y, int width, int height,
                             Color modulation);

private:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
    };
    std::vector<Vertex> m_vertices;
    Color m_color;
};

}  // namespace Engine
