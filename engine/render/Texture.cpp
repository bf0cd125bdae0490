/*
 * Keeps images in memory as RGBA32 surfaces and makes renderer textures from them on demand. A
 * surface is handed over when the texture is built or drawn by a maker the first time Pixels() is
 * called. Upload puts the whole image on the renderer, while UploadSized runs one piece through
 * ScaledCopy, Flip and MakeTinted and keeps the result for CopySized to draw. Whatever a texture
 * has uploaded belongs to the single renderer in m_uploadedTo, and moving to another one drops it
 * all first. Shared state holds the loads cached by path and a list of live textures, through
 * which shutdown releases the uploads.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/LateLibraries.h"

namespace Engine {
namespace {
struct State {
    // Owning references: a loaded texture lives at least until ClearCache, even when nobody else
    // holds it.
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    // Plain pointers, not owners: constructors add themselves through Register and the destructor
    // takes them out again.
    std::vector<Texture*> live;
    bool listening = false;
};
// Never destroyed: textures held by other statics may still leave it while the program exits.
State& S() {
    static State* s = new State;
    return *s;
}
// Adding 0.5 before the cut rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
// 255.5, cut to 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Sized copies kept per piece of a texture, and the largest one kept (pixels).
constexpr size_t kSizedPerPiece = 64;
// The limit is on the area, not on a side: 4096 x 1024 is exactly 4194304 pixels and still passes.
constexpr int kMaxSizedPixels = 2048 * 2048;

// A core smaller than this is not worth the extra copies around it.
constexpr int kMinCorePixels = 64 * 64;

/// The largest rectangle of one opaque colour around the centre of an ARGB8888 surface, among those whose top
/// and bottom lie at the same distance from the ends of the centre column's run of that colour: for the
/// rounded and straight boxes this is for, the best one, found in a few passes over the rows.
Texture::SolidCore FindSolidCore(const SDL_Surface* argb) {
    Texture::SolidCore none;
    const int w = argb->w, h = argb->h;
    // The pixels are read directly below, so a surface that would need locking is turned away and
    // simply has no core.
    if (w * h < kMinCorePixels || SDL_MUSTLOCK(argb)) return none;
    // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
    // whole pixels.
    const auto row = [argb](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
    };
    const int cx = w / 2, cy = h / 2;
    const Uint32 colour = row(cy)[cx];
    // Alpha is the top byte in ARGB8888. The core is later filled without blending, which is only
    // right for fully opaque pixels.
    if ((colour >> 24) != 0xFF) return none;
    int top = cy, bottom = cy;
    while (top > 0 && row(top - 1)[cx] == colour) --top;
    while (bottom + 1 < h && row(bottom + 1)[cx] == colour) ++bottom;
    // Each row's run of the colour through the centre column.
    thread_local std::vector<int> lefts, rights;
    // The buffers are reused between calls on a thread, so they are sized and zeroed again; only
    // rows from top to bottom are filled and read.
    lefts.assign(static_cast<size_t>(h), 0);
    rights.assign(static_cast<size_t>(h), 0);
    for (int y = top; y <= bottom; ++y) {
        const Uint32* pixels = row(y);
        // Each run starts at the centre column and only widens, so the runs of all these rows
        // overlap there at least.
        int l = cx, r = cx;
        while (l > 0 && pixels[l - 1] == colour) --l;
        while (r + 1 < w && pixels[r + 1] == colour) ++r;
        lefts[static_cast<size_t>(y)] = l;
        rights[static_cast<size_t>(y)] = r;
    }
    Texture::SolidCore best;
    long bestArea = 0;
    const int half = (bottom - top) / 2;
    // Insets go 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15 and so on, growing by about a quarter, which
    // keeps the passes few on tall images. A larger inset gives up rows but can gain width, since
    // it leaves out the short runs at rounded ends.
    for (int inset = 0; inset <= half; inset = inset < 4 ? inset + 1 : inset + inset / 4) {
        const int y0 = top + inset, y1 = bottom - inset;
        int l = 0, r = w - 1;
        for (int y = y0; y <= y1; ++y) {
            // The rectangle can be no wider than its narrowest row: the rightmost left end and the
            // leftmost right end bound it.
            l = std::max(l, lefts[static_cast<size_t>(y)]);
            r = std::min(r, rights[static_cast<size_t>(y)]);
        }
        const long area = static_cast<long>(r - l + 1) * (y1 - y0 + 1);
        if (r >= l && area > bestArea) {
            bestArea = area;
            best.x = l;
            best.y = y0;
            best.w = r - l + 1;
            best.h = y1 - y0 + 1;
        }
    }
    if (bestArea < kMinCorePixels) return none;
    // Only the colour is kept; its alpha is known to be 255 from the test above.
    SDL_GetRGB(colour, argb->format, &best.r, &best.g, &best.b);
    return best;
}

/// `piece` of `source` scaled to width x height: halved with a box filter while it is more than twice as
/// large, then scaled linearly. Null when a surface cannot be made.
SDL_Surface* ScaledCopy(SDL_Surface* source, SDL_Rect piece, int width, int height) {
    // `from` starts as the caller's surface and later points to a half made here, so each release
    // first checks that it is not `source`.
    SDL_Surface* from = source;
    // Both sides must be at least double the target. 500 x 500 to 100 x 100 is halved to 250 and
    // 125, then stretched to 100; 400 x 100 to 100 x 100 is never halved.
    while (piece.w >= 2 * width && piece.h >= 2 * height && piece.w >= 2 && piece.h >= 2) {
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, piece.w / 2, piece.h / 2, 32, source->format->format);
        if (!half || SDL_SoftStretchLinear(from, &piece, half, nullptr) != 0) {
            if (half) SDL_FreeSurface(half);
            // A failed halving is not fatal: the last good image is stretched the rest of the way
            // in one step.
            break;
        }
        // The previous half can go only now, after the new one has been filled from it.
        if (from != source) SDL_FreeSurface(from);
        from = half;
        piece = {0, 0, half->w, half->h};
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format);
    bool ok = out && (piece.w == width && piece.h == height ? SDL_BlitSurface(from, &piece, out, nullptr) == 0
                                                            : SDL_SoftStretchLinear(from, &piece, out, nullptr) == 0);
    if (from != source) SDL_FreeSurface(from);
    if (!ok && out) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

/// Multiplies an RGBA32 surface by a colour the way SDL's colour and alpha modulation does.
void Tint(SDL_Surface* s, const Uint8 tint[4]) {
    // White multiplies every byte by 255 / 255, so the pass over the pixels is skipped.
    if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255) return;
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        // RGBA32 keeps its bytes in memory as r, g, b, a, the order of `tint`. The division cuts
        // the fraction: 200 tinted by 128 gives 100.
        Uint8* p = pixels + y * s->pitch;
        for (int x = 0; x < s->w * 4; x += 4)
            for (int k = 0; k < 4; ++k) p[x + k] = static_cast<Uint8>(p[x + k] * tint[k] / 255);
    }
}

// Mirrors a surface of four-byte pixels in place. Sideways, whole pixels are reversed so their
// channels keep their order; upside down, rows of the upper half trade places with the lower half,
// and the middle row of an odd height stays.
void Flip(SDL_Surface* s, bool flipX, bool flipY) {
    auto* pixels = static_cast<Uint8*>(s->pixels);
    if (flipX)
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(pixels + y * s->pitch);
            std::reverse(row, row + s->w);
        }
    if (flipY)
        for (int y = 0; y < s->h / 2; ++y)
            std::swap_ranges(pixels + y * s->pitch, pixels + y * s->pitch + s->w * 4,
                             pixels + (s->h - 1 - y) * s->pitch);
}
}  // namespace

// Takes ownership of `surface`, which must not be null, since its size is read here, and must
// already be RGBA32, as the pixel access elsewhere assumes four bytes in that order.
Texture::Texture(SDL_Surface* surface, std::string path)
    : m_surface(surface), m_path(std::move(path)), m_width(surface->w), m_height(surface->h) {
    Register();
}

// A null m_surface is what marks the pixels as still to be made; the size is known from the start,
// so width() and height() answer without drawing anything.
Texture::Texture(int width, int height, std::string path, std::function<SDL_Surface*()> make)
    : m_surface(nullptr), m_make(std::move(make)), m_path(std::move(path)), m_width(width), m_height(height) {
    Register();
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::string name, std::function<SDL_Surface*()> make) {
    if (width <= 0 || height <= 0 || !make) return nullptr;
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(name), std::move(make)));
}

// Makes deferred pixels on the first call and returns the same surface afterwards. It never
// returns null, and callers use the result unchecked. The members it fills are mutable, so even a
// const read such as GetPixel can set off the drawing.
SDL_Surface* Texture::Pixels() const {
    if (m_surface) return m_surface;
    SDL_Surface* made = m_make ? m_make() : nullptr;
    // The maker runs at most once, and dropping it frees whatever it captured.
    m_make = nullptr;
    // A failed conversion leaves `made` null, which falls through to the clear picture below.
    if (made && made->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(made, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(made);
        made = rgba;
    }
    // The surface must match m_width and m_height, which bounds checks and texture coordinates
    // rely on. GrowDeferred may have raised them since the texture was set up.
    if (made && (made->w != m_width || made->h != m_height)) {
        SDL_Surface* fitted = ScaledCopy(made, {0, 0, made->w, made->h}, m_width, m_height);
        SDL_FreeSurface(made);
        made = fitted;
    }
    if (!made) {
        Log::Error("Cannot draw the picture " + m_path + "; it stays clear");
        made = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!made) {
            Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
            std::abort();
        }
        SDL_FillRect(made, nullptr, 0);
    }
    m_surface = made;
    return m_surface;
}

void Texture::Register() {
    State& s = S();
    s.live.push_back(this);
    // One subscription serves all textures, as its handler walks the whole live list.
    if (!s.listening) {
        s.listening = true;
        // Uploads die with the drawing surface, which goes right after the shutdown event.
        Runtime::ShutdownEvent().Add([] { ReleaseAllUploads(); });
    }
}

// Leaving the live list keeps ReleaseAllUploads from reaching a destroyed texture. The surface is
// null for a deferred texture that was never drawn, which SDL_FreeSurface accepts.
Texture::~Texture() {
    ReleaseUpload();
    SDL_FreeSurface(m_surface);
    std::erase(S().live, this);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    auto& cache = S().cache;
    // The path is matched as an exact string, so two spellings of one file load twice. Failures
    // are not stored, so a later call tries the file again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    SDL_Surface* loaded = LateLibraries::LoadImage(path.c_str());
    if (!loaded) {
        Log::Error("Cannot load texture " + path + ": " + SDL_GetError());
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

// Owns `surface` from the call on: it is freed after a conversion whether that worked or not, so
// the caller must not free or use it again.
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

// Sides below 1 are raised to 1, so 0 x 0 gives one pixel. `pixel` is called once for each pixel,
// row by row, before this returns, and path() stays empty.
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

// A later Load of the same path reads the file anew, giving a second texture beside one that is
// still held elsewhere.
void Texture::ClearCache() { S().cache.clear(); }

void Texture::GrowDeferred(int width, int height) {
    if (m_surface) return;
    // Each side grows on its own and never shrinks: 100 x 50 asked for 80 x 90 becomes 100 x 90.
    m_width = std::max(m_width, width);
    m_height = std::max(m_height, height);
}

Color Texture::GetPixel(int x, int y) const {
    // Tested before Pixels(), so a read outside the image does not make a deferred texture draw
    // itself.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    const SDL_Surface* pixels = Pixels();
    const auto* p = reinterpret_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4;
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::Edit(int width, int height, const std::function<void(SDL_Surface*)>& edit) {
    // Called for its effect: it makes sure m_surface exists before it is copied or edited.
    Pixels();
    if (width > m_width || height > m_height) {
        SDL_Surface* grown = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, m_width), std::max(height, m_height), 32,
                                                            SDL_PIXELFORMAT_RGBA32);
        if (!grown) {
            Log::Error(std::string("Cannot grow a texture: ") + SDL_GetError());
            // When growing fails, `edit` is not run, as it could write beyond the old size; the
            // image and its upload stay as they were.
            return;
        }
        // Copied row by row because the two surfaces have different pitches.
        for (int y = 0; y < m_height; ++y)
            std::memcpy(static_cast<Uint8*>(grown->pixels) + y * grown->pitch,
                        static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch, static_cast<size_t>(m_width) * 4);
        SDL_FreeSurface(m_surface);
        m_surface = grown;
        m_width = grown->w;
        m_height = grown->h;
    }
    edit(m_surface);
    // Only the whole-image texture goes. m_uploadedTo is left set, so the next Upload on that
    // renderer makes it again without dropping the sized copies.
    if (m_upload) SDL_DestroyTexture(m_upload);
    m_upload = nullptr;
}

SDL_Texture* Texture::Upload(SDL_Renderer* renderer) {
    if (m_upload && m_uploadedTo == renderer) return m_upload;
    // Sized copies live on the renderer they were made for.
    if (m_uploadedTo != renderer) ReleaseUpload();
    m_upload = SDL_CreateTextureFromSurface(renderer, Pixels());
    if (!m_upload) {
        Log::Error(std::string("Cannot upload a texture: ") + SDL_GetError());
        ReleaseUpload();
        return nullptr;
    }
    SDL_SetTextureBlendMode(m_upload, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_upload, SDL_ScaleModeLinear);
    m_uploadedTo = renderer;
    return m_upload;
}

// Looks for a kept copy of this piece with the same size, flips and tint, and makes one if there
// is none. The texture stays owned here and may be destroyed by a later call that needs its place,
// so callers should ask again for each draw rather than hold on to it.
SDL_Texture* Texture::UploadSized(SDL_Renderer* renderer, const SDL_Rect& source, int width, int height, bool flipX,
                                  bool flipY, Color tint, SolidCore* core) {
    // A counter shared by all textures that stands in for time: the higher `used` is, the more
    // recently the copy was asked for.
    static uint64_t s_use = 0;
    if (width <= 0 || height <= 0 || width * height > kMaxSizedPixels) return nullptr;
    // Sized copies are made from the pixels here: the whole image need not be on the renderer.
    if (m_uploadedTo != renderer) {
        ReleaseUpload();
        m_uploadedTo = renderer;
    }
    const Uint8 bytes[4] = {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    // Tints are compared as bytes, so colours that round to the same four bytes share one copy.
    const uint32_t key = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    // Packs x, y, width and height into 16 bits each, x lowest: x 1 and y 2 make the low half
    // 0x00020001.
    const uint64_t piece = static_cast<uint64_t>(static_cast<uint16_t>(source.x)) |
                           static_cast<uint64_t>(static_cast<uint16_t>(source.y)) << 16 |
                           static_cast<uint64_t>(static_cast<uint16_t>(source.w)) << 32 |
                           static_cast<uint64_t>(static_cast<uint16_t>(source.h)) << 48;
    std::vector<Sized>& sizes = m_sized[piece];
    for (Sized& sized : sizes)
        if (sized.width == width && sized.height == height && sized.flipX == flipX && sized.flipY == flipY &&
            sized.tint == key) {
            sized.used = ++s_use;
            if (core != nullptr) *core = sized.core;
            return sized.texture;
        }
    SDL_Rect part = source;
    SDL_Rect whole{0, 0, m_width, m_height};
    // A piece reaching past the image is cut to the part inside; one wholly outside gives null.
    if (!SDL_IntersectRect(&part, &whole, &part)) return nullptr;
    SDL_Surface* scaled = ScaledCopy(Pixels(), part, width, height);
    if (!scaled) return nullptr;
    // Flipped before MakeTinted looks for the core, so the core's position fits the copy as it
    // will be drawn.
    Flip(scaled, flipX, flipY);
    SolidCore solid;
    SDL_Texture* texture = MakeTinted(renderer, scaled, tint, &solid);
    SDL_FreeSurface(scaled);
    if (!texture) return nullptr;
    if (core != nullptr) *core = solid;
    // Room is made only once the new copy exists, so a failure costs no kept copy. At 64 copies of
    // the piece, the one unused for longest goes.
    if (sizes.size() >= kSizedPerPiece) {
        auto oldest = std::min_element(sizes.begin(), sizes.end(),
                                       [](const Sized& a, const Sized& b) { return a.used < b.used; });
        SDL_DestroyTexture(oldest->texture);
        sizes.erase(oldest);
    }
    sizes.push_back({width, height, flipX, flipY, key, texture, ++s_use, solid});
    return texture;
}

SDL_Texture* Texture::MakeTinted(SDL_Renderer* renderer, SDL_Surface* rgba, Color tint, SolidCore* core) {
    // In the layout of window surfaces, which SDL blends into fastest.
    SDL_Surface* ready = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0);
    if (!ready) return nullptr;
    const Uint8 bytes[4] = {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    // The tint goes into a copy of the caller's surface, and before the change to ARGB8888,
    // because Tint expects the RGBA byte order.
    Tint(ready, bytes);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(ready, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(ready);
    if (!converted) return nullptr;
    // Searched after tinting, so a tint with alpha below 255 leaves no opaque core and the copy is
    // blended whole.
    if (core != nullptr) *core = FindSolidCore(converted);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
    SDL_FreeSurface(converted);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// `width` and `height` must be the size the copy was made at, since the core and the strips are
// measured in its own pixels.
void Texture::CopySized(SDL_Renderer* renderer, SDL_Texture* sized, const SolidCore& core, int x, int y, int width,
                        int height) {
    // SpriteRenderer sets modulation on white copies for animated colours and leaves it there. The
    // same copy may be drawn here later, so it is reset first.
    SDL_SetTextureColorMod(sized, 255, 255, 255);
    SDL_SetTextureAlphaMod(sized, 255);
    if (core.empty()) {
        const SDL_Rect dst{x, y, width, height};
        SDL_RenderCopy(renderer, sized, nullptr, &dst);
        return;
    }
    // An opaque pixel blended over anything is that pixel: the core is filled with its colour, unblended.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // The blend mode is saved and put back after the fill; the draw colour is left at the core's.
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, core.r, core.g, core.b, 255);
    const SDL_Rect fill{x + core.x, y + core.y, core.w, core.h};
    SDL_RenderFillRect(renderer, &fill);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    // The edges around it: the rows above and below, then the two sides between them.
    const int below = core.y + core.h, right = core.x + core.w;
    // A 100 x 80 copy with an 80 x 70 core at (10, 5) gives strips of 100 x 5 above and below and
    // 10 x 70 at each side. Strips and core never overlap, so no pixel is blended twice.
    const SDL_Rect pieces[4] = {{0, 0, width, core.y},
                                {0, below, width, height - below},
                                {0, core.y, core.x, core.h},
                                {right, core.y, width - right, core.h}};
    for (const SDL_Rect& piece : pieces) {
        // A core touching an edge leaves an empty strip there; one covering the whole copy needs
        // the fill alone.
        if (piece.w <= 0 || piece.h <= 0) continue;
        const SDL_Rect dst{x + piece.x, y + piece.y, piece.w, piece.h};
        SDL_RenderCopy(renderer, sized, &piece, &dst);
    }
}

bool Texture::IsSoftware(SDL_Renderer* renderer) {
    // Remembers the answer for the last renderer asked about, so asking on every draw costs one
    // comparison.
    static SDL_Renderer* s_last = nullptr;
    static bool s_software = false;
    if (renderer != s_last) {
        SDL_RendererInfo info{};
        // A null renderer or a failed query counts as not software.
        s_software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        s_last = renderer;
    }
    return s_software;
}

// Drops only what lives on the renderer. The pixels in memory stay, so the next draw can upload
// again, to any renderer.
void Texture::ReleaseUpload() {
    for (auto& [piece, sizes] : m_sized)
        for (Sized& sized : sizes) SDL_DestroyTexture(sized.texture);
    m_sized.clear();
    if (m_upload) SDL_DestroyTexture(m_upload);
    m_upload = nullptr;
    m_uploadedTo = nullptr;
}

void Texture::ReleaseAllUploads() {
    // ReleaseUpload does not touch the live list, so walking it here is sound.
    for (Texture* t : S().live) t->ReleaseUpload();
}

}  // namespace Engine
