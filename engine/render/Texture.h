#pragma once
// An image in memory, uploaded to the drawing surface when first drawn.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/fwd.h"

struct SDL_Surface;

namespace Engine {

class Texture {
public:
    /// A PNG (or another format SDL_image reads), cached by path. Null, with an error in the log, when unreadable.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// A texture drawn pixel by pixel (x right, y down from the top left).
    static std::shared_ptr<Texture> Create(int width, int height, const std::function<Color(int x, int y)>& pixel);
    /// Takes over a surface (converted to RGBA when it is in another format); null, logged, when it is null or
    /// cannot be converted. `name` is what path() reports. Not cached.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
    /// Forgets the cached loads (textures still in use stay alive).
    static void ClearCache();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::string& path() const { return m_path; }
    Color GetPixel(int x, int y) const;

    /// The texture on `renderer`, made on first use.
    SDL_Texture* Upload(SDL_Renderer* renderer);

private:
    Texture(SDL_Surface* surface, std::string path);
    void ReleaseUpload();
    static void ReleaseAllUploads();

    SDL_Surface* m_surface;
    std::string m_path;
    int m_width;
    int m_height;
    SDL_Texture* m_upload = nullptr;
    SDL_Renderer* m_uploadedTo = nullptr;
};

}  // namespace Engine
