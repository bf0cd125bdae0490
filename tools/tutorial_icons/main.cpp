// `tutorial_icons ASSETS_DIR OUTPUT_DIR`: draws the icon of every bubble the game configuration explains
// before a level into OUTPUT_DIR/BubbleTutorials/<iconName>.png, from the art "bubble/<iconName>" of the art
// catalogue, centred on the panels' paper colour. A name without art, or art that cannot be drawn, is named
// on stderr and the tool fails.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// The 224-pixel art box inside the 256-pixel icon leaves a margin of (256 - 224) / 2 = 16 pixels
// on each side.
constexpr int kIconSize = 256;
constexpr int kArtSize = 224;
/// The panels' paper colour, under the icon.
constexpr Uint8 kPaper[3] = {245, 237, 219};

bool ReadJson(const std::filesystem::path& path, nlohmann::json& out) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "tutorial_icons: cannot read %s\n", path.string().c_str());
        return false;
    }
    // With exceptions switched off, a syntax error yields a discarded value, which the next check
    // turns into a message naming the file.
    out = nlohmann::json::parse(file, nullptr, false);
    if (out.is_discarded()) {
        std::fprintf(stderr, "tutorial_icons: %s is not JSON\n", path.string().c_str());
        return false;
    }
    return true;
}

bool DrawIcon(const std::filesystem::path& svg, const std::filesystem::path& png) {
    SDL_RWops* rw = SDL_RWFromFile(svg.string().c_str(), "rb");
    SDL_Surface* art = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, kArtSize, kArtSize) : nullptr;
    // The loader leaves the stream open, so it is closed here whether or not the art loaded.
    if (rw != nullptr) SDL_RWclose(rw);
    if (art == nullptr) {
        std::fprintf(stderr, "tutorial_icons: cannot draw %s: %s\n", svg.string().c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kIconSize, kIconSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, kPaper[0], kPaper[1], kPaper[2], 255));
    // Blending lets the paper show through the art's transparent parts; a plain copy would
    // overwrite it with transparent pixels.
    SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_BLEND);
    // Centres by the surface's real size, because the loader keeps the drawing's proportions: art
    // of 224 by 112 lands at x 16, y 72.
    SDL_Rect at{(kIconSize - art->w) / 2, (kIconSize - art->h) / 2, art->w, art->h};
    SDL_BlitSurface(art, nullptr, icon, &at);
    const bool saved = IMG_SavePNG(icon, png.string().c_str()) == 0;
    if (!saved) std::fprintf(stderr, "tutorial_icons: cannot write %s: %s\n", png.string().c_str(), IMG_GetError());
    SDL_FreeSurface(art);
    SDL_FreeSurface(icon);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tutorial_icons ASSETS_DIR OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path out = std::filesystem::path(argv[2]) / "BubbleTutorials";
    nlohmann::json config, catalogue;
    if (!ReadJson(assets / "Resources" / "Game Data Config.json", config) || !ReadJson(assets / "art" / "catalogue.json", catalogue))
        return 1;
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "tutorial_icons: cannot make %s\n", out.string().c_str());
        return 1;
    }
    // A missing list reads as an empty array, so the loop draws nothing and the tool exits with 0.
    const nlohmann::json list = config.value("/bubbleGame/bubbleExplainList"_json_pointer, nlohmann::json::array());
    const nlohmann::json sprites = catalogue.value("sprites", nlohmann::json::object());
    bool ok = true;
    for (const nlohmann::json& entry : list) {
        const std::string name = entry.value("iconName", std::string());
        const std::string art = "bubble/" + name;
        // The order matters: `contains` must pass before the lookup, since indexing a const object
        // with an absent key is undefined, and `is_string` guards the conversion further down.
        if (name.empty() || !sprites.contains(art) || !sprites[art].is_string()) {
            std::fprintf(stderr, "tutorial_icons: no art \"%s\" for the explained bubble \"%s\"\n", art.c_str(), name.c_str());
            ok = false;
            continue;
        }
        // DrawIcon stands left of `&&` so that it still runs after an earlier failure; the other
        // way round, the first bad entry would stop all later icons. The catalogue's path is taken
        // relative to the art folder.
        ok = DrawIcon(assets / "art" / sprites[art].get<std::string>(), out / (name + ".png")) && ok;
    }
    return ok ? 0 : 1;
}
