/*
 * Finds the face file that draws a character and caches opened fonts by face and pixel size. With
 * a default asset set, a character is looked up in it and its fallbacks, then in the two installed
 * faces. Face ids are indexes into a shared list that is appended to and never shortened, so an id
 * stays valid once given. Changing the default asset or marking one dirty raises a generation
 * number, which lets users of the fonts notice. SDL_ttf is started by the first valid font
 * request.
 */
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/FontAsset.h"

namespace Engine {
namespace {
constexpr int kProbeSize = 16;  // pixels; glyph coverage does not depend on the size

struct FaceFile {
    std::string path;
    int index = 0;
    bool reported = false;
};

struct State {
    bool initialised = false;
    bool initFailed = false;
    // The first two entries must keep the order of the Face values, which are cast to indexes into
    // this list.
    std::vector<FaceFile> faces{{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, false},
                                {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, false}};
    std::map<std::pair<int, int>, TTF_Font*> fonts;
    std::shared_ptr<FontAsset> defaultAsset;
    int generation = 0;
    bool listening = false;
};
State g;

bool EnsureInit() {
    if (g.initialised) return true;
    // A failed start is remembered, so it is logged once and not tried again; Get returns null
    // from then on.
    if (g.initFailed) return false;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        g.initFailed = true;
        Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
        return false;
    }
    g.initialised = true;
    return true;
}

// The face of the first asset along the chain (depth first) that has the glyph; -1 when none has it.
Font::FaceId Search(const FontAsset& asset, uint32_t codepoint, std::set<const FontAsset*>& visited) {
    // An asset already visited is skipped, which ends cycles: if A falls back to B and B to A, the
    // second visit to A gives -1 and the search moves on.
    if (!visited.insert(&asset).second) return -1;
    if (!asset.sourceFacePath().empty()) {
        Font::FaceId own = Font::IdOf(asset.sourceFacePath(), asset.sourceFaceIndex());
        if (Font::FaceHasGlyph(own, codepoint)) return own;
    }
    for (const auto& fallback : asset.fallbackFontAssetTable)
        if (fallback) {
            Font::FaceId found = Search(*fallback, codepoint, visited);
            if (found >= 0) return found;
        }
    return -1;
}
}  // namespace

const char* Font::FacePath(Face face) { return g.faces[static_cast<size_t>(face)].path.c_str(); }

Font::FaceId Font::IdOf(const std::string& path, int faceIndex) {
    // Path and index must both match, since one collection file can hold several faces. The first
    // file added beyond the installed ones gets id 2.
    for (size_t i = 0; i < g.faces.size(); ++i)
        if (g.faces[i].path == path && g.faces[i].index == faceIndex) return static_cast<FaceId>(i);
    g.faces.push_back({path, faceIndex, false});
    return static_cast<FaceId>(g.faces.size() - 1);
}

TTF_Font* Font::Get(Face face, int pixelSize) { return Get(static_cast<FaceId>(face), pixelSize); }

TTF_Font* Font::Get(FaceId face, int pixelSize) {
    if (face < 0 || face >= static_cast<FaceId>(g.faces.size()) || pixelSize < 1 || !EnsureInit()) return nullptr;
    auto key = std::make_pair(face, pixelSize);
    auto it = g.fonts.find(key);
    if (it != g.fonts.end()) return it->second;
    FaceFile& file = g.faces[static_cast<size_t>(face)];
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!font && !file.reported) {
        file.reported = true;
        Log::Error("Cannot open the font " + file.path + ": " + TTF_GetError());
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so the same face and size are not tried again, while
    // another size of that face still is.
    g.fonts[key] = font;
    return font;
}

bool Font::FaceHasGlyph(FaceId face, uint32_t codepoint) {
    // Asking about a glyph opens the face at the probe size and leaves it in the cache; a face
    // that cannot be opened counts as having no glyphs.
    TTF_Font* font = Get(face, kProbeSize);
    return font && TTF_GlyphIsProvided32(font, codepoint);
}

Font::Face Font::FaceFor(uint32_t codepoint) {
    TTF_Font* primary = Get(Face::Primary, kProbeSize);
    if (!primary || TTF_GlyphIsProvided32(primary, codepoint)) return Face::Primary;
    TTF_Font* fallback = Get(Face::Fallback, kProbeSize);
    if (fallback && TTF_GlyphIsProvided32(fallback, codepoint)) return Face::Fallback;
    return Face::Primary;
}

Font::FaceId Font::FaceIdFor(uint32_t codepoint) {
    if (g.defaultAsset) {
        std::set<const FontAsset*> visited;
        FaceId found = Search(*g.defaultAsset, codepoint, visited);
        if (found >= 0) return found;
        // Characters no asset has (fixed texts in other scripts) still come from the installed faces.
        if (!FaceHasGlyph(static_cast<FaceId>(Face::Primary), codepoint) &&
            !FaceHasGlyph(static_cast<FaceId>(Face::Fallback), codepoint))
            return MetricsFace();
    }
    return static_cast<FaceId>(FaceFor(codepoint));
}

Font::FaceId Font::MetricsFace() {
    if (g.defaultAsset && !g.defaultAsset->faceInfo.facePath.empty()) {
        FaceId id = IdOf(g.defaultAsset->faceInfo.facePath, g.defaultAsset->faceInfo.faceIndex);
        // An asset's metrics face counts only if it opens at the probe size; otherwise lines are
        // laid out with the primary face.
        if (Get(id, kProbeSize)) return id;
    }
    return static_cast<FaceId>(Face::Primary);
}

void Font::SetDefaultFontAsset(std::shared_ptr<FontAsset> asset) {
    if (!g.listening) {
        g.listening = true;
        // The asset belongs to the run that set it; the next run starts with the installed faces.
        Runtime::ShutdownEvent().Add([] {
            // The number moves only if an asset was set, so a shutdown without one does not signal
            // a change of fonts.
            if (g.defaultAsset) MarkChanged();
            g.defaultAsset.reset();
        });
    }
    g.defaultAsset = std::move(asset);
    MarkChanged();
}

const std::shared_ptr<FontAsset>& Font::DefaultFontAsset() { return g.defaultAsset; }

int Font::Generation() { return g.generation; }

void Font::MarkChanged() { ++g.generation; }

std::shared_ptr<FontAsset> FontAsset::Create(std::string name, std::string facePath, int faceIndex,
                                             std::string familyName) {
    auto asset = std::shared_ptr<FontAsset>(new FontAsset());
    asset->m_name = std::move(name);
    asset->m_facePath = std::move(facePath);
    asset->m_faceIndex = faceIndex;
    // Reads the members because `name` and `facePath` were moved from above. An empty family name
    // takes the asset's name instead.
    asset->faceInfo = {familyName.empty() ? asset->m_name : std::move(familyName), asset->m_facePath, faceIndex};
    return asset;
}

bool FontAsset::HasCharacter(uint32_t codepoint) const {
    // The const query can still register the asset's face file in the shared list, through IdOf.
    return !m_facePath.empty() && Font::FaceHasGlyph(Font::IdOf(m_facePath, m_faceIndex), codepoint);
}

void FontAsset::SetDirty() { Font::MarkChanged(); }

}  // namespace Engine
