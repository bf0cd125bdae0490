#pragma once
// An image to draw: a picture loaded from a file or made in code.
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace Engine {

/// Keeps its pixels in memory and makes the texture on demand for the renderer in use.
class Sprite {
public:
    /// Loads a PNG (or any format the image library reads); null with an error in the log when it cannot.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    /// Takes ownership of the surface.
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, std::string name);

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return m_name; }
    /// Width and height in pixels.
    Vector2 size() const;
    /// The texture for this renderer, made on first use; null when the pixels cannot be uploaded.
    SDL_Texture* GetTexture(SDL_Renderer* renderer) const;

private:
    Sprite() = default;
    struct Pixels;
    std::unique_ptr<Pixels> m_pixels;
    std::string m_name;
};

}  // namespace Engine
