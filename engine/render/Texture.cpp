#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"

namespace Engine {
namespace {
struct State {
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    std::vector<Texture*> live;
    bool listening = false;
};
// Never destroyed: textures held by other statics may still leave it while the program exits.
State& S() {
    static State* s = new State;
    return *s;
}
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string path)
    : m_surface(surface), m_path(std::move(path)), m_width(surface->w), m_height(surface->h) {
    State& s = S();
    s.live.push_back(this);
    if (!s.listening) {
        s.listening = true;
        // Uploads die with the drawing surface, which goes right after the shutdown event.
        Runtime::ShutdownEvent().Add([] { ReleaseAllUploads(); });
    }
}

Texture::~Texture() {
    ReleaseUpload();
    SDL_FreeSurface(m_surface);
    std::erase(S().live, this);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    auto& cache = S().cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Cannot load texture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Cannot convert texture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture(rgba, path));
    cache.emplace(path, texture);
    return texture;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) {
        Log::Error("Cannot make a texture of " + name + ": no image");
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) {
            Log::Error("Cannot convert texture " + name + ": " + SDL_GetError());
            return nullptr;
        }
        surface = rgba;
    }
    return std::shared_ptr<Texture>(new Texture(surface, std::move(name)));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, const std::function<Color(int, int)>& pixel) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Color c = pixel(x, y);
            row[x * 4 + 0] = ToByte(c.r);
            row[x * 4 + 1] = ToByte(c.g);
            row[x * 4 + 2] = ToByte(c.b);
            row[x * 4 + 3] = ToByte(c.a);
        }
    }
    return std::shared_ptr<Texture>(new Texture(surface, {}));
}

void Texture::ClearCache() { S().cache.clear(); }

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    const auto* p = reinterpret_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

SDL_Texture* Texture::Upload(SDL_Renderer* renderer) {
    if (m_upload && m_uploadedTo == renderer) return m_upload;
    ReleaseUpload();
    m_upload = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (!m_upload) {
        Log::Error(std::string("Cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(m_upload, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_upload, SDL_ScaleModeLinear);
    m_uploadedTo = renderer;
    return m_upload;
}

void Texture::ReleaseUpload() {
    if (m_upload) SDL_DestroyTexture(m_upload);
    m_upload = nullptr;
    m_uploadedTo = nullptr;
}

void Texture::ReleaseAllUploads() {
    for (Texture* t : S().live) t->ReleaseUpload();
}

}  // namespace Engine
