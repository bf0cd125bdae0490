#pragma once
// An image in memory, uploaded to the drawing surface when first drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/fwd.h"

struct SDL_Surface;
struct SDL_Rect;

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
    /// A texture of this size whose pixels `make` draws when they are first needed (to draw, read or edit),
    /// so a picture that is never shown takes no memory. A surface of another size is scaled to fit; a maker
    /// that fails (logged) leaves the texture clear.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::string name, std::function<SDL_Surface*()> make);
    /// While a deferred texture's pixels are still to be drawn, makes it at least `width` x `height`; its
    /// maker then draws at the size it has by then. Does nothing once the pixels are made (Edit grows those).
    void GrowDeferred(int width, int height);
    /// Forgets the cached loads (textures still in use stay alive).
    static void ClearCache();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::string& path() const { return m_path; }
    Color GetPixel(int x, int y) const;
    /// False while the pixels of a deferred texture are still to be drawn.
    bool IsMade() const { return m_surface != nullptr; }

    /// Changes the image in place: `edit` gets its pixels (RGBA32) once the image has grown to at least `width` x
    /// `height` (new pixels clear, old ones where they were). The texture on the renderer follows on the next
    /// draw; sized copies of pieces (UploadSized) stay, so an edit leaves the pixels of pieces drawn so far alone.
    void Edit(int width, int height, const std::function<void(SDL_Surface*)>& edit);

    /// The texture on `renderer`, made on first use.
    SDL_Texture* Upload(SDL_Renderer* renderer);
    /// The largest rectangle found inside a sized copy that is all one opaque colour (pixels from the copy's top
    /// left; empty when it has none worth filling). A box or a panel is mostly such a core: filled, it needs no
    /// blending, and the software renderer blends a copy pixel by pixel.
    struct SolidCore {
        int x = 0, y = 0, w = 0, h = 0;
        uint8_t r = 0, g = 0, b = 0;
        bool empty() const { return w <= 0 || h <= 0; }
    };
    /// The piece `source` (pixels, from the top left) scaled to `width` x `height` and flipped as asked, on
    /// `renderer`, made once and kept while in use (the few sizes last drawn are kept); null when it cannot be
    /// made or is too large to keep. Each piece keeps its own few sizes, so the pieces of an atlas do not push
    /// each other out.
    /// `tint` is multiplied in as the renderer's colour modulation would (white: none), so the copy blits
    /// without it.
    /// `core`, when asked for, gets the copy's solid core (see CopySized).
    SDL_Texture* UploadSized(SDL_Renderer* renderer, const SDL_Rect& source, int width, int height, bool flipX,
                             bool flipY, Color tint = Color::White(), SolidCore* core = nullptr);

    /// Copies a sized copy unscaled and unmodulated (white, opaque) to (x, y): its core as a plain fill, the
    /// edges around it blended. The pixels come out as one blended copy of the whole would make them.
    static void CopySized(SDL_Renderer* renderer, SDL_Texture* sized, const SolidCore& core, int x, int y, int width,
                          int height);

    /// Whether `renderer` is SDL's software renderer.
    static bool IsSoftware(SDL_Renderer* renderer);
    /// A blending texture on `renderer` from an RGBA32 surface multiplied by `tint` as the renderer's colour
    /// modulation would (the surface is left as it is); null when it cannot be made.
    static SDL_Texture* MakeTinted(SDL_Renderer* renderer, SDL_Surface* rgba, Color tint, SolidCore* core = nullptr);

private:
    struct Sized {
        int width, height;
        bool flipX, flipY;
        uint32_t tint;
        SDL_Texture* texture;
        uint64_t used;
        SolidCore core;
    };
    Texture(SDL_Surface* surface, std::string path);
    Texture(int width, int height, std::string path, std::function<SDL_Surface*()> make);
    void Register();
    /// The pixels, drawn first when the texture is deferred.
    SDL_Surface* Pixels() const;
    void ReleaseUpload();
    static void ReleaseAllUploads();

    mutable SDL_Surface* m_surface;
    mutable std::function<SDL_Surface*()> m_make;
    std::string m_path;
    int m_width;
    int m_height;
    SDL_Texture* m_upload = nullptr;
    SDL_Renderer* m_uploadedTo = nullptr;
    // Sized copies on m_uploadedTo, by piece.
    std::unordered_map<uint64_t, std::vector<Sized>> m_sized;
};

}  // namespace Engine
