/*
 * Lays out text in lines, draws it as white glyphs on a surface and puts that on screen in the
 * label's colour. LayOut breaks the lines, Rasterise draws them, and RasterFor shares the result
 * between labels with the same text, pixel size and layout. Text::Draw derives these values from
 * the canvas scale, asks for a new raster only when one of them or the fonts changed, and then
 * copies it pixel for pixel or draws it as a textured quad. TextRaster makes the textures and
 * drops them when the renderer changes.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIMesh.h"

namespace Engine {
namespace {

// Characters after or before which a line may break without a space.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// A stretch of characters drawn with one font face; a line holds several when its characters need
// different faces.
struct Run {
    std::string utf8;
    Font::FaceId face;
    int width;
};
struct Line {
    std::vector<Run> runs;
    int width = 0;
};

int RunWidth(Font::FaceId face, const std::string& utf8, int px) {
    TTF_Font* font = Font::Get(face, px);
    // Rasterise falls back to the same face, so the measured width matches what is drawn.
    if (!font) font = Font::Get(Font::Face::Primary, px);
    int w = 0, h = 0;
    // A run that cannot be measured counts as 0 wide and does not stop the layout.
    if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

Line MakeLine(const uint32_t* cps, size_t count, int px) {
    Line line;
    for (size_t i = 0; i < count; ++i) {
        Font::FaceId face = Font::FaceIdFor(cps[i]);
        // A new run starts only where the face changes; widths are measured afterwards on whole
        // runs rather than summed by character.
        if (line.runs.empty() || line.runs.back().face != face) line.runs.push_back({std::string(), face, 0});
        AppendUtf8(line.runs.back().utf8, cps[i]);
    }
    for (Run& run : line.runs) {
        run.width = RunWidth(run.face, run.utf8, px);
        line.width += run.width;
    }
    return line;
}

int Measure(const uint32_t* cps, size_t count, int px) { return MakeLine(cps, count, px).width; }

// Breaks the text into lines no wider than `wrapWidth` pixels (0: only at line feeds).
std::vector<Line> LayOut(const std::string& text, int px, int wrapWidth) {
    std::vector<uint32_t> cps;
    DecodeUtf8(text, cps);
    std::vector<Line> lines;
    std::vector<uint32_t> line;
    int lineWidth = 0;
    auto finish = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(MakeLine(line.data(), line.size(), px));
        line.clear();
        lineWidth = 0;
    };
    size_t i = 0;
    bool wrappedInParagraph = false;
    // Runs one step past the last character so that the final line is finished too. An empty text
    // therefore gives one empty line, and "a\n" gives two lines.
    while (i <= cps.size()) {
        if (i == cps.size() || cps[i] == '\n') {
            finish();
            wrappedInParagraph = false;
            ++i;
            if (i > cps.size()) break;
            continue;
        }
        size_t end = i + 1;
        bool isSpace = cps[i] == ' ';
        // A piece is a single space, a single CJK character or a whole word up to the next of
        // these or a line feed.
        bool isWord = !isSpace && !IsCjk(cps[i]);
        if (isWord)
            while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n' && !IsCjk(cps[end])) ++end;
        int w = Measure(&cps[i], end - i, px);
        // An empty line is never finished here, so a piece wider than the limit does not leave a
        // blank line before it.
        if (wrapWidth > 0 && !line.empty() && lineWidth + w > wrapWidth) {
            finish();
            wrappedInParagraph = true;
        }
        // Drops the spaces at the start of a wrapped line; those at the start of a paragraph stay
        // as an indent.
        if (isSpace && line.empty() && wrappedInParagraph) {
            i = end;
            continue;
        }
        if (wrapWidth > 0 && isWord && w > wrapWidth) {
            // A word wider than a whole line is broken between characters. Each line takes at
            // least one, even when that one is wider than the limit, so the loop always moves on.
            for (size_t k = i; k < end; ++k) {
                int cw = Measure(&cps[k], 1, px);
                if (!line.empty() && lineWidth + cw > wrapWidth) {
                    finish();
                    wrappedInParagraph = true;
                }
                line.push_back(cps[k]);
                lineWidth += cw;
            }
        } else {
            line.insert(line.end(), cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(end));
            lineWidth += w;
        }
        i = end;
    }
    return lines;
}

struct Metrics {
    int lineHeight = 0;
    int fontHeight = 0;
    int ascent = 0;
};

bool GetMetrics(int px, float lineSpacing, Metrics& m) {
    TTF_Font* primary = Font::Get(Font::MetricsFace(), px);
    if (!primary) primary = Font::Get(Font::Face::Primary, px);
    if (!primary) return false;
    // At least 1, so a small or negative spacing cannot stack the lines on one another or run them
    // upwards.
    m.lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(primary) * lineSpacing)));
    m.fontHeight = TTF_FontHeight(primary);
    m.ascent = TTF_FontAscent(primary);
    return true;
}

SDL_Surface* Rasterise(const std::vector<Line>& lines, const Metrics& m, int px, int horizontal) {
    int width = 1;
    for (const Line& l : lines) width = std::max(width, l.width);
    // The last line needs the full font height, not the line step: three lines with a step of 20
    // and a height of 24 take 2 * 20 + 24 = 64 pixels.
    int height = std::max(1, static_cast<int>(lines.size() - 1) * m.lineHeight + m.fontHeight);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) return nullptr;
    // White and clear: blending white glyphs onto it keeps their edges white.
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = horizontal == 0 ? 0 : horizontal == 1 ? (width - line.width) / 2 : width - line.width;
        int baseline = static_cast<int>(i) * m.lineHeight + m.ascent;
        for (const Run& run : line.runs) {
            TTF_Font* font = Font::Get(run.face, px);
            if (!font) font = Font::Get(Font::Face::Primary, px);
            SDL_Surface* glyphs = font ? TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white) : nullptr;
            if (glyphs) {
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                // Lines the faces up on a common baseline: a face with an ascent of 18 starts 2
                // pixels lower than one with 20.
                SDL_Rect dst{x, baseline - TTF_FontAscent(font), glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, target, &dst);
                SDL_FreeSurface(glyphs);
            }
            // Moves on by the measured width even when the glyphs could not be drawn, which keeps
            // the rest of the line in place.
            x += run.width;
        }
    }
    return target;
}

}  // namespace

/// White glyphs of one string at one size and layout, with its textures on the current renderer: plain (to be
/// tinted by the renderer) and tinted copies for the software renderer.
class TextRaster {
public:
    // Takes ownership of the surface, which must not be null: width() and height() read it
    // directly.
    explicit TextRaster(SDL_Surface* surface) : m_surface(surface) {}
    ~TextRaster() {
        Release();
        SDL_FreeSurface(m_surface);
    }
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    int width() const { return m_surface->w; }
    int height() const { return m_surface->h; }

    /// The texture tinted with `tint` (white: the plain one), made on first use.
    SDL_Texture* Get(SDL_Renderer* renderer, Color tint) {
        const int generation = CanvasSystem::rendererGeneration();
        // Textures belong to one renderer, so a change of renderer or generation empties the list
        // before anything is looked up.
        if (renderer != m_renderer || generation != m_generation) {
            Release();
            m_renderer = renderer;
            m_generation = generation;
        }
        for (const Tinted& t : m_textures)
            if (t.tint == tint) return t.texture;
        SDL_Texture* texture = Texture::MakeTinted(renderer, m_surface, tint);
        if (!texture) return nullptr;
        // Makes room by dropping the tint that was made first, even if it was used recently. The
        // new texture already exists by now, so a failed one costs no stored tint.
        if (m_textures.size() >= kTintsKept) {
            SDL_DestroyTexture(m_textures.front().texture);
            m_textures.erase(m_textures.begin());
        }
        m_textures.push_back({tint, texture});
        return texture;
    }

private:
    static constexpr size_t kTintsKept = 4;
    struct Tinted {
        Color tint;
        SDL_Texture* texture;
    };
    void Release() {
        // Textures of a renderer that has gone went with it.
        if (m_generation == CanvasSystem::rendererGeneration())
            for (const Tinted& t : m_textures) SDL_DestroyTexture(t.texture);
        m_textures.clear();
        m_renderer = nullptr;
    }

    SDL_Surface* m_surface;
    SDL_Renderer* m_renderer = nullptr;
    int m_generation = -1;
    std::vector<Tinted> m_textures;
};

namespace {
// Holds everything that changes the pixels of a raster. The colour is absent because the glyphs
// are white and tinted later.
struct RasterKey {
    std::string text;
    int pixelSize;
    int wrapWidth;
    int horizontal;
    float lineSpacing;
    int fontGeneration;  // rasters of fonts since replaced are not used again
    bool operator==(const RasterKey&) const = default;
};
struct RasterKeyHash {
    size_t operator()(const RasterKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        for (size_t v : {static_cast<size_t>(k.pixelSize), static_cast<size_t>(k.wrapWidth),
                         static_cast<size_t>(k.horizontal), std::hash<float>()(k.lineSpacing),
                         static_cast<size_t>(k.fontGeneration)})
            h = h * 1000003u ^ v;
        return h;
    }
};
// Strings no label shows any more are forgotten once the cache holds this many.
constexpr size_t kRastersKept = 256;

/// The raster of a string at a size and layout: laid out and drawn once, then shared.
std::shared_ptr<TextRaster> RasterFor(const RasterKey& key) {
    static std::unordered_map<RasterKey, std::shared_ptr<TextRaster>, RasterKeyHash> cache;
    // Labels with equal keys get the same raster and thereby share its textures.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Metrics m;
    if (!GetMetrics(key.pixelSize, key.lineSpacing, m)) return nullptr;
    SDL_Surface* surface = Rasterise(LayOut(key.text, key.pixelSize, key.wrapWidth), m, key.pixelSize, key.horizontal);
    if (!surface) return nullptr;
    // A use count of 1 means that only the cache holds the raster. Those still held by labels
    // stay, so the cache can grow past the limit.
    if (cache.size() >= kRastersKept) std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    auto raster = std::make_shared<TextRaster>(surface);
    cache.emplace(key, raster);
    return raster;
}
}  // namespace

// Leaves m_cache out: the copy starts without a raster and gets the shared one when it is first
// drawn.
Text::Text(const Text& other)
    : Graphic(other),
      m_text(other.m_text),
      m_fontSize(other.m_fontSize),
      m_alignment(other.m_alignment),
      m_wrap(other.m_wrap),
      m_lineSpacing(other.m_lineSpacing) {}

Text::~Text() { ReleaseTexture(); }

// Gives up only this label's hold; the raster lives on while the cache or another label has it.
void Text::ReleaseTexture() { m_cache = Cache{}; }

Vector2 Text::GetPreferredSize(float width) const {
    Metrics m;
    if (m_text.empty() || m_fontSize < 1 || !GetMetrics(m_fontSize, m_lineSpacing, m)) return {};
    // A positive width below 1 becomes 1, because 0 would turn wrapping off. The result is
    // measured at a scale of one pixel per unit.
    int wrap = width > 0.0f ? std::max(1, static_cast<int>(std::floor(width))) : 0;
    std::vector<Line> lines = LayOut(m_text, m_fontSize, wrap);
    int w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    int h = static_cast<int>(lines.size() - 1) * m.lineHeight + m.fontHeight;
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Text::Draw(SDL_Renderer* renderer, const GraphicDrawContext& context) {
    RectTransform* rt = rectTransform();
    if (!rt || m_text.empty() || m_fontSize < 1) return;
    Color color = DrawColor(context.alpha);
    if (color.a <= 0.0f) return;
    float ppuY = context.PixelsPerUnit();
    // Measured apart from the vertical scale, since the two can differ; the font size follows the
    // vertical one, the wrap width this one.
    float ppuX = context.localToScreen.ApplyVector({1.0f, 0.0f}).Magnitude();
    if (ppuX <= 1e-6f || ppuY <= 1e-6f) return;
    Rect r = rt->rect();
    // Glyphs are drawn at their size on screen rather than scaled up: a font size of 20 at 1.5
    // pixels per unit gives 30.
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * ppuY)));
    int wrapWidth = m_wrap ? std::max(1, static_cast<int>(std::floor(r.width * ppuX + 0.5f))) : 0;
    // The alignment counts by rows of three, top row first: 5 gives horizontal 2 and vertical 1,
    // which is right and middle.
    int horizontal = static_cast<int>(m_alignment) % 3;
    int vertical = static_cast<int>(m_alignment) / 3;

    const int fonts = Font::Generation();
    bool stale = !m_cache.raster || m_cache.text != m_text || m_cache.pixelSize != px ||
                 m_cache.wrapWidth != wrapWidth || m_cache.horizontal != horizontal ||
                 m_cache.lineSpacing != m_lineSpacing || m_cache.fontGeneration != fonts;
    if (stale) {
        m_cache = {m_text, px, wrapWidth, horizontal, m_lineSpacing,
                   RasterFor({m_text, px, wrapWidth, horizontal, m_lineSpacing, fonts}), fonts};
        // With no raster the cache still counts as stale, so the next draw tries again.
        if (!m_cache.raster) return;
    }
    TextRaster& raster = *m_cache.raster;
    const bool steady = NoteDrawnColor(color);

    // Back from pixels to the rectangle's units, because the corners below go through ToDrawSpace.
    float bw = static_cast<float>(raster.width()) / ppuX;
    float bh = static_cast<float>(raster.height()) / ppuY;
    // The factor 0, 1 or 2 takes none, half or all of the free width: with 60 units free, the
    // offset is 0, 30 or 60.
    float x0 = r.x + (r.width - bw) * 0.5f * static_cast<float>(horizontal);
    float y0 = vertical == 0 ? r.yMax() - bh : vertical == 1 ? r.y + (r.height - bh) * 0.5f : r.y;
    const Vector2 local[4] = {{x0, y0}, {x0, y0 + bh}, {x0 + bw, y0 + bh}, {x0 + bw, y0}};
    Vector2 points[4];
    for (int i = 0; i < 4; ++i) points[i] = context.ToDrawSpace(local[i]);
    const Affine2D& m = context.localToScreen;
    if (m.b == 0.0f && m.c == 0.0f) {  // upright: sit on whole pixels so the glyphs stay sharp
        // Every corner moves by the same amount, so the upper left lands on a whole pixel and the
        // size is unchanged.
        Vector2 snap{std::round(points[1].x) - points[1].x, std::round(points[1].y) - points[1].y};
        for (Vector2& p : points) p += snap;
        if (m.a > 0.0f && m.d > 0.0f && std::fabs(ppuX - ppuY) < 1e-3f * ppuY) {
            // At its own size: copied pixel for pixel, tinted once while the colour holds still.
            SDL_Texture* texture = raster.Get(renderer, steady ? color : Color::White());
            if (!texture) return;
            UIMesh::CopyUnscaled(renderer, texture, static_cast<int>(points[1].x), static_cast<int>(points[1].y),
                                 raster.width(), raster.height(), steady ? Color::White() : color);
            return;
        }
    }
    // Turned, mirrored or unevenly scaled text is drawn as a quad, with the white texture coloured
    // by the mesh.
    SDL_Texture* texture = raster.Get(renderer, Color::White());
    if (!texture) return;
    const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    UIMesh& mesh = UIMesh::Begin(color);
    mesh.AddQuad(points, uvs);
    mesh.Draw(renderer, texture);
}

}  // namespace Engine
