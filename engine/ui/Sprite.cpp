/*
 * Keeps a picture as an SDL surface and turns it into a texture when it is first drawn. Load and
 * FromSurface create the sprite; GetTexture then uploads the pixels and reuses the result until
 * the renderer or its generation changes. The surface stays in memory, so the texture can be made
 * again.
 */
#include "engine/ui/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasSystem.h"

namespace Engine {

struct Sprite::Pixels {
    SDL_Surface* surface = nullptr;
    mutable SDL_Texture* texture = nullptr;
    mutable SDL_Renderer* renderer = nullptr;
    mutable int generation = -1;
    ~Pixels() {
        // A texture from an earlier generation went with its renderer, so destroying it here would
        // touch a dead handle.
        if (texture && generation == CanvasSystem::rendererGeneration()) SDL_DestroyTexture(texture);
        if (surface) SDL_FreeSurface(surface);
    }
};

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        Log::Error("Cannot load the sprite " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(surface, path);
}

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->m_pixels = std::make_unique<Pixels>();
    sprite->m_pixels->surface = surface;
    sprite->m_name = std::move(name);
    return sprite;
}

// Defined here because the header only declares Pixels, and unique_ptr needs the full type to
// delete it.
Sprite::~Sprite() = default;

Vector2 Sprite::size() const {
    SDL_Surface* s = m_pixels ? m_pixels->surface : nullptr;
    return s ? Vector2(static_cast<float>(s->w), static_cast<float>(s->h)) : Vector2{};
}

SDL_Texture* Sprite::GetTexture(SDL_Renderer* renderer) const {
    if (!m_pixels || !m_pixels->surface || !renderer) return nullptr;
    Pixels& p = *m_pixels;
    int generation = CanvasSystem::rendererGeneration();
    if (p.texture && (p.generation != generation || p.renderer != renderer)) {
        // With the generation unchanged, the other renderer's texture still exists and has to be
        // freed before the pointer is dropped.
        if (p.generation == generation) SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
    }
    if (!p.texture) {
        p.texture = SDL_CreateTextureFromSurface(renderer, p.surface);
        if (!p.texture) {
            Log::Error("Cannot upload the sprite " + m_name + ": " + SDL_GetError());
            // Nothing is stored on failure, so the next call tries the upload again.
            return nullptr;
        }
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        p.renderer = renderer;
        p.generation = generation;
    }
    return p.texture;
}

}  // namespace Engine
