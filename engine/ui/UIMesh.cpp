#include "engine/ui/UIMesh.h"

#include <SDL.h>

namespace Engine {
namespace {
std::vector<SDL_Vertex>& DrawBuffer() {
    static std::vector<SDL_Vertex> buffer;
    return buffer;
}
Uint8 ToByte(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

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

}  // namespace Engine
