#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {
namespace {
constexpr int kProbeSize = 16;  // pixels; glyph coverage does not depend on the size

struct State {
    bool initialised = false;
    bool initFailed = false;
    bool reported[2] = {false, false};
    std::map<std::pair<int, int>, TTF_Font*> fonts;
};
State g;

bool EnsureInit() {
    if (g.initialised) return true;
    if (g.initFailed) return false;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        g.initFailed = true;
        Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
        return false;
    }
    g.initialised = true;
    return true;
}
}  // namespace

const char* Font::FacePath(Face face) {
    return face == Face::Primary ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
                                 : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

TTF_Font* Font::Get(Face face, int pixelSize) {
    if (pixelSize < 1 || !EnsureInit()) return nullptr;
    int index = static_cast<int>(face);
    auto key = std::make_pair(index, pixelSize);
    auto it = g.fonts.find(key);
    if (it != g.fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(FacePath(face), pixelSize, 0);
    if (!font && !g.reported[index]) {
        g.reported[index] = true;
        Log::Error(std::string("Cannot open the font ") + FacePath(face) + ": " + TTF_GetError());
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    g.fonts[key] = font;
    return font;
}

Font::Face Font::FaceFor(uint32_t codepoint) {
    TTF_Font* primary = Get(Face::Primary, kProbeSize);
    if (!primary || TTF_GlyphIsProvided32(primary, codepoint)) return Face::Primary;
    TTF_Font* fallback = Get(Face::Fallback, kProbeSize);
    if (fallback && TTF_GlyphIsProvided32(fallback, codepoint)) return Face::Fallback;
    return Face::Primary;
}

}  // namespace Engine
