#pragma once
// Forward declarations of the drawing types.

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {
class Camera;
class LineRenderer;
class ParticleSystem;
class Renderer;
class SortingGroup;
class SortingLayer;
class Sprite;
class SpriteRenderer;
class Texture;
struct RenderContext;
}  // namespace Engine
