/*
 * Renders short texts into sprites and keeps them in one process-wide cache keyed by the text.
 * setText stores the text and hands the renderer what Draw returns. Draw looks in the cache first;
 * otherwise it renders a dark outline and a white fill, lays the fill on the outline and makes a
 * sprite of the result. Failed or empty texts give null and are not cached.
 */
#include "view/EffectLabel.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <unordered_map>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace Morvu::BubbleGameNS {
namespace {
// Pixels of the drawn text per line; the sprite is scaled to kLineHeight in the world.
constexpr int kPixelSize = 64;
constexpr int kOutline = 4;
// Texts drawn so far; a handful of score values and counts in practice, dropped whole past this many.
constexpr size_t kCacheLimit = 512;

std::unordered_map<std::string, std::shared_ptr<Engine::Sprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Engine::Sprite>> cache;
    return cache;
}
}  // namespace

// The write count is left out, so a copy starts from 0.
EffectLabel::EffectLabel(const EffectLabel& other)
    : Component(other), m_renderer(other.m_renderer), m_text(other.m_text) {}

void EffectLabel::OnCloned(const Engine::CloneMap& map) { m_renderer = map.Remap(m_renderer); }

void EffectLabel::setText(const std::string& text) {
    ++m_writeCount;
    m_text = text;
    if (m_renderer != nullptr) m_renderer->setSprite(Draw(text));
}

std::shared_ptr<Engine::Sprite> EffectLabel::Draw(const std::string& text) {
    auto& cache = Cache();
    if (auto it = cache.find(text); it != cache.end()) return it->second;
    TTF_Font* font = Engine::Font::Get(Engine::Font::Face::Primary, kPixelSize);
    if (font == nullptr || text.empty()) return nullptr;
    // Style and outline are settings of the font object itself, so after use the style is restored
    // and the outline returned to 0.
    const int style = TTF_GetFontStyle(font);
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontOutline(font, kOutline);
    SDL_Surface* outline = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 30, 60, 255});
    TTF_SetFontOutline(font, 0);
    SDL_Surface* fill = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontStyle(font, style);
    if (outline == nullptr || fill == nullptr) {
        if (outline != nullptr) SDL_FreeSurface(outline);
        if (fill != nullptr) SDL_FreeSurface(fill);
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    // The outline adds 4 pixels on every side, so the fill is set in by 4 to sit in its middle.
    SDL_Rect at{kOutline, kOutline, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, outline, &at);
    SDL_FreeSurface(fill);
    const float width = static_cast<float>(outline->w), height = static_cast<float>(outline->h);
    auto texture = Engine::Texture::FromSurface(outline, "label:" + text);
    if (texture == nullptr) return nullptr;
    // Pixels per unit follow from the height: 80 pixels over 0.5 give 160, so any line comes out
    // 0.5 units high.
    auto sprite = Engine::Sprite::Create(texture, {0.0f, 0.0f, width, height}, {0.5f, 0.5f}, height / kLineHeight,
                                         "label:" + text);
    // Sprites still held elsewhere outlive the clearing through their shared pointers.
    if (cache.size() >= kCacheLimit) cache.clear();
    cache.emplace(text, sprite);
    return sprite;
}

}  // namespace Morvu::BubbleGameNS
