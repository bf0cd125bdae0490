#include "engine/render/VectorArt.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <thread>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/LateLibraries.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

// Rasterising threads at most; SVG drawing is plain CPU work, one file per thread at a time.
constexpr unsigned kMaxWorkers = 8;
// The scale before anything says otherwise: a 540x960 surface.
constexpr float kDefaultScale = 0.5f;
// Atlas pages: the pictures of one folder (an art family) share pages this wide at scale 1 (the width follows
// the scale, in powers of two), at most kMaxPageHeight tall. A picture wider or taller than half a page has a
// texture of its own. Each piece is framed by its edge pixels repeated kExtrude times, then clear pixels, so
// filtering at its edges does not reach its neighbours; pages grow in steps of kPageHeightStep.
constexpr int kPageWidthAtScaleOne = 1024;
constexpr int kMinPageWidth = 256;
constexpr int kMaxPageWidth = 2048;
constexpr int kMaxPageHeight = 2048;
constexpr int kExtrude = 1;
constexpr int kGutter = 2;
constexpr int kPageHeightStep = 128;

struct Svg {
    std::string text;
    Vector2 size;
};

struct SpriteKey {
    std::string path;
    float pixelsPerUnit;
    float pivotX;
    float pivotY;
    bool operator<(const SpriteKey& o) const {
        return std::tie(path, pixelsPerUnit, pivotX, pivotY) < std::tie(o.path, o.pixelsPerUnit, o.pivotX, o.pivotY);
    }
};

struct Made {
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<const Svg> svg;
    float pixelsPerUnit;
};

/// Shelves of pieces filling a page from the top: a row of pieces at a time, each row as tall as its tallest.
struct Shelves {
    int width = 0;
    int used = 0;  // rows so far, the open one included
    int x = 0;
    int y = 0;
    int rowHeight = 0;

    /// Where a piece of this size (without its frame) goes; false when the page has no room for it.
    bool Place(int w, int h, int& px, int& py) {
        w += 2 * kGutter;
        h += 2 * kGutter;
        int atX = x, atY = y, row = rowHeight;
        if (atX + w > width) {
            atY += row;
            atX = 0;
            row = 0;
        }
        if (w > width || atY + h > kMaxPageHeight) return false;
        px = atX + kGutter;
        py = atY + kGutter;
        x = atX + w;
        y = atY;
        rowHeight = std::max(row, h);
        used = std::max(used, y + rowHeight);
        return true;
    }
};

int PageWidth(float scale) {
    int width = kMinPageWidth;
    while (width < kMaxPageWidth && static_cast<float>(width) < kPageWidthAtScaleOne * scale) width *= 2;
    return width;
}

bool FitsOnAPage(int width, int height, float scale) {
    const int half = PageWidth(scale) / 2;
    return width + 2 * kGutter <= half && height + 2 * kGutter <= half;
}

int PageHeight(int used) { return std::min(kMaxPageHeight, (used + kPageHeightStep - 1) / kPageHeightStep * kPageHeightStep); }

/// The family of a picture: the folder it lies in.
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

/// Copies an RGBA32 picture into an RGBA32 page at (x, y) and repeats its edge pixels around it.
void PastePiece(SDL_Surface* page, const SDL_Surface* piece, int x, int y) {
    const int w = piece->w, h = piece->h;
    auto pagePixel = [&](int px, int py) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(page->pixels) + py * page->pitch) + px;
    };
    for (int row = 0; row < h; ++row)
        std::memcpy(pagePixel(x, y + row), static_cast<const Uint8*>(piece->pixels) + row * piece->pitch,
                    static_cast<size_t>(w) * 4);
    for (int e = 1; e <= kExtrude; ++e) {
        for (int row = 0; row < h; ++row) {
            *pagePixel(x - e, y + row) = *pagePixel(x, y + row);
            *pagePixel(x + w - 1 + e, y + row) = *pagePixel(x + w - 1, y + row);
        }
        std::memcpy(pagePixel(x - kExtrude, y - e), pagePixel(x - kExtrude, y), static_cast<size_t>(w + 2 * kExtrude) * 4);
        std::memcpy(pagePixel(x - kExtrude, y + h - 1 + e), pagePixel(x - kExtrude, y + h - 1),
                    static_cast<size_t>(w + 2 * kExtrude) * 4);
    }
}

/// A rasterised picture in RGBA32 (the surface is taken over); null when it cannot be converted.
SDL_Surface* AsRgba(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return rgba;
}

/// A picture at one pixel size: a piece of an atlas page, or a texture of its own.
struct Piece {
    std::shared_ptr<Texture> texture;
    Rect rect;
    float scale = 0.0f;  // the scale it was made for
};

/// A piece placed on a page whose pixels are not made yet.
struct PendingPiece {
    std::shared_ptr<const Svg> svg;
    std::string path;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// What a page's maker needs: the layout so far and the pieces it still has to draw.
struct PageLayout {
    Shelves shelves;
    std::vector<PendingPiece> pending;
};

struct Page {
    std::shared_ptr<PageLayout> layout;
    std::shared_ptr<Texture> texture;
};

/// The pages of one folder at one scale.
using FamilyKey = std::pair<std::string, float>;

/// One image to rasterise and what comes of it.
struct Job {
    std::shared_ptr<const Svg> svg;
    std::string path;
    int width = 0;
    int height = 0;
    SDL_Surface* surface = nullptr;
    std::string error;
    /// Already in the image cache: nothing to draw.
    bool cached = false;
    /// Its sprite was never drawn: a redraw only places it, to be drawn when first needed.
    bool lazy = false;
    /// Drawn by an earlier job of the same redraw (its index), or -1.
    int sameAs = -1;
    /// Where a redraw put it: a page of the redraw's own (index) at (x, y), or -1 for a texture of its own.
    int page = -1;
    int x = 0;
    int y = 0;
};

/// A page a redraw fills beside the frames, taken into its family when the redraw is swapped in.
struct NewPage {
    std::string folder;
    Shelves shelves;
    SDL_Surface* surface = nullptr;
};

struct Rescale {
    float scale = 0.0f;
    std::vector<std::pair<std::shared_ptr<Sprite>, float>> sprites;  // sprite, pixels per unit
    std::vector<Job> jobs;
    std::vector<NewPage> pages;
    std::future<void> done;
};

struct State {
    std::map<std::string, std::shared_ptr<const Svg>> files;
    std::map<SpriteKey, Made> sprites;
    // Images by file and pixel size.
    std::map<std::tuple<std::string, int, int>, Piece> images;
    std::map<FamilyKey, std::vector<Page>> families;
    float scale = 0.0f;  // 0 until first needed
    float fixed = 0.0f;
    float previousScale = 0.0f;
    std::unique_ptr<Rescale> running;
    float wanted = 0.0f;  // a scale asked for while a redraw ran
    bool hooked = false;
};
// Never destroyed: sprites held by other statics may still be released while the program exits.
State& S() {
    static State* s = new State;
    return *s;
}

float ParseLength(const std::string& tag, const char* attribute) {
    const std::string key = std::string(" ") + attribute + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return 0.0f;
    return std::strtof(tag.c_str() + at + key.size(), nullptr);
}

std::shared_ptr<const Svg> ReadSvg(const std::string& path) {
    State& s = S();
    if (auto it = s.files.find(path); it != s.files.end()) return it->second;
    std::string error;
    std::optional<std::string> text = SafeFile::Read(path, &error);
    if (!text) {
        Log::Error("Cannot read the art " + path + ": " + error);
        return nullptr;
    }
    auto svg = std::make_shared<Svg>();
    svg->size = VectorArt::AuthoredSize(*text);
    if (svg->size.x <= 0.0f || svg->size.y <= 0.0f) {
        Log::Error("The art " + path + " has no size (width and height, or a view box)");
        return nullptr;
    }
    svg->text = std::move(*text);
    s.files.emplace(path, svg);
    return svg;
}

void Rasterise(Job& job) {
    SDL_RWops* rw = SDL_RWFromConstMem(job.svg->text.data(), static_cast<int>(job.svg->text.size()));
    job.surface = rw ? LateLibraries::LoadSizedSvgRW(rw, job.width, job.height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!job.surface) job.error = SDL_GetError();
}

/// Runs the jobs on up to kMaxWorkers threads (the calling thread among them).
void RasteriseAll(std::vector<Job*>& jobs) {
    const unsigned workers =
        std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, std::min<unsigned>(kMaxWorkers, jobs.size()));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) Rasterise(*jobs[i]);
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

void PixelSize(const Svg& svg, float scale, int& width, int& height) {
    width = std::max(1, static_cast<int>(std::lround(svg.size.x * scale)));
    height = std::max(1, static_cast<int>(std::lround(svg.size.y * scale)));
}

const Piece* CachedImage(const std::string& path, int width, int height) {
    auto& images = S().images;
    auto it = images.find({path, width, height});
    return it == images.end() ? nullptr : &it->second;
}

/// The pixels of a page's pending pieces, drawn at once (in parallel) into a page of its current size.
SDL_Surface* DrawPage(PageLayout& layout) {
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, layout.shelves.width, PageHeight(layout.shelves.used), 32,
                                                       SDL_PIXELFORMAT_RGBA32);
    if (!page) return nullptr;
    SDL_FillRect(page, nullptr, 0);
    std::vector<Job> jobs(layout.pending.size());
    std::vector<Job*> todo;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const PendingPiece& p = layout.pending[i];
        jobs[i].svg = p.svg;
        jobs[i].path = p.path;
        jobs[i].width = p.width;
        jobs[i].height = p.height;
        todo.push_back(&jobs[i]);
    }
    if (!todo.empty()) RasteriseAll(todo);
    for (size_t i = 0; i < jobs.size(); ++i) {
        SDL_Surface* piece = AsRgba(jobs[i].surface);
        jobs[i].surface = nullptr;
        if (!piece) {
            // Logged; the piece stays clear on its page.
            Log::Error("Cannot draw the art " + jobs[i].path + ": " + (jobs[i].error.empty() ? SDL_GetError() : jobs[i].error));
            continue;
        }
        if (piece->w == layout.pending[i].width && piece->h == layout.pending[i].height)
            PastePiece(page, piece, layout.pending[i].x, layout.pending[i].y);
        SDL_FreeSurface(piece);
    }
    layout.pending.clear();
    return page;
}

/// Whether the last page of a family, the one new pictures are placed on, has its pixels made: a picture
/// placed there is drawn onto it at once rather than with the page.
bool LastPageIsMade(const std::vector<Page>& pages) {
    return !pages.empty() && pages.back().texture && pages.back().texture->IsMade();
}

/// Takes a picture of this size into the cache: a place on a page of its family at `scale`, whose pixels
/// are drawn when the page is first needed (to draw or read). A page already made draws the picture onto
/// itself now, from `job.surface` when the picture is rasterised already. Null when it is too large for a
/// page.
const Piece* Place(Job& job, float scale) {
    const int w = job.width, h = job.height;
    if (!FitsOnAPage(w, h, scale)) return nullptr;
    State& s = S();
    std::vector<Page>& pages = s.families[{Folder(job.path), scale}];
    int x = 0, y = 0;
    if (pages.empty() || !pages.back().layout->shelves.Place(w, h, x, y)) {
        pages.emplace_back();
        pages.back().layout = std::make_shared<PageLayout>();
        pages.back().layout->shelves.width = PageWidth(scale);
        pages.back().layout->shelves.Place(w, h, x, y);
    }
    Page& page = pages.back();
    const int pageWidth = page.layout->shelves.width, pageHeight = PageHeight(page.layout->shelves.used);
    if (!page.texture) {
        std::shared_ptr<PageLayout> layout = page.layout;
        page.texture = Texture::Deferred(pageWidth, pageHeight, Folder(job.path) + " atlas",
                                         [layout] { return DrawPage(*layout); });
        if (!page.texture) return nullptr;
    }
    if (!LastPageIsMade(pages)) {
        page.layout->pending.push_back({job.svg, job.path, x, y, w, h});
        page.texture->GrowDeferred(pageWidth, pageHeight);
        if (job.surface) SDL_FreeSurface(job.surface);  // drawn with the page
        job.surface = nullptr;
    } else {
        if (!job.surface) Rasterise(job);
        job.surface = AsRgba(job.surface);
        if (!job.surface) {
            Log::Error("Cannot draw the art " + job.path + ": " + (job.error.empty() ? SDL_GetError() : job.error));
        } else if (job.surface->w == w && job.surface->h == h) {
            page.texture->Edit(pageWidth, pageHeight, [&](SDL_Surface* pixels) { PastePiece(pixels, job.surface, x, y); });
        }
        if (job.surface) SDL_FreeSurface(job.surface);
        job.surface = nullptr;
    }
    Piece piece;
    piece.scale = scale;
    piece.texture = page.texture;
    piece.rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    return &(s.images[{job.path, job.width, job.height}] = std::move(piece));
}

/// Whether a picture of this size at `scale` gets a texture of its own rather than a place on a page.
bool OwnTexture(int width, int height, float scale) { return !FitsOnAPage(width, height, scale); }

/// Takes a picture too large for a page into the cache as a texture of its own whose pixels are drawn when
/// first needed: backgrounds and map pages that are never shown cost no memory.
const Piece* AdoptDeferred(const Job& job, float scale) {
    std::shared_ptr<const Svg> svg = job.svg;
    const std::string path = job.path;
    const int width = job.width, height = job.height;
    auto texture = Texture::Deferred(width, height, path, [svg, path, width, height]() -> SDL_Surface* {
        Job drawn;
        drawn.svg = svg;
        drawn.path = path;
        drawn.width = width;
        drawn.height = height;
        Rasterise(drawn);
        if (!drawn.surface) Log::Error("Cannot draw the art " + path + ": " + drawn.error);
        return AsRgba(drawn.surface);
    });
    if (!texture) return nullptr;
    Piece piece;
    piece.scale = scale;
    piece.texture = std::move(texture);
    piece.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    return &(S().images[{job.path, job.width, job.height}] = std::move(piece));
}

/// Puts a picture into a sprite so that its world size is the authored size over pixels per unit.
void Fit(Sprite& sprite, const Svg& svg, float pixelsPerUnit, const Piece& piece) {
    const Rect& rect = piece.rect;
    sprite.Replace(piece.texture, rect, pixelsPerUnit * rect.width / svg.size.x, rect.width / svg.size.x);
}

/// Beside the frames: the pictures a redraw made, packed onto pages of its own, tallest first.
void PackRedraw(Rescale& r) {
    std::vector<Job*> order;
    for (Job& job : r.jobs) {
        job.surface = AsRgba(job.surface);
        if (job.surface && FitsOnAPage(job.surface->w, job.surface->h, r.scale)) order.push_back(&job);
    }
    std::stable_sort(order.begin(), order.end(), [](const Job* a, const Job* b) { return a->surface->h > b->surface->h; });
    std::map<std::string, int> open;  // folder -> its page being filled
    for (Job* job : order) {
        const std::string folder = Folder(job->path);
        auto it = open.find(folder);
        if (it == open.end() || !r.pages[it->second].shelves.Place(job->surface->w, job->surface->h, job->x, job->y)) {
            NewPage page;
            page.folder = folder;
            page.shelves.width = PageWidth(r.scale);
            page.shelves.Place(job->surface->w, job->surface->h, job->x, job->y);
            r.pages.push_back(std::move(page));
            it = open.insert_or_assign(folder, static_cast<int>(r.pages.size()) - 1).first;
        }
        job->page = it->second;
    }
    for (NewPage& page : r.pages)
        page.surface = SDL_CreateRGBSurfaceWithFormat(0, page.shelves.width, PageHeight(page.shelves.used), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    for (Job* job : order) {
        NewPage& page = r.pages[job->page];
        if (!page.surface) {
            job->page = -1;  // a texture of its own after all
            continue;
        }
        PastePiece(page.surface, job->surface, job->x, job->y);
        SDL_FreeSurface(job->surface);
        job->surface = nullptr;
    }
}

void ForgetOtherScales() {
    State& s = S();
    std::erase_if(s.images, [&](const auto& entry) {
        const float made = entry.second.scale;
        return made != s.scale && made != s.previousScale;
    });
    std::erase_if(s.families, [&](const auto& entry) {
        const float made = entry.first.second;
        return made != s.scale && made != s.previousScale;
    });
}

void StartRescale(float scale);

void Hook() {
    State& s = S();
    if (s.hooked || !Runtime::IsInitialised()) return;
    s.hooked = true;
    static bool once = false;
    if (!once) {
        once = true;
        Runtime::ShutdownEvent().Add([] {
            VectorArt::ApplyRescale(true);
            S().hooked = false;
        });
        Display::s_onResize.Add([](int width, int height) {
            if (S().fixed <= 0.0f) VectorArt::SetScale(VectorArt::ScaleFor(width, height));
        });
    }
    Runtime::AddHook(FramePhase::Update, [] { VectorArt::ApplyRescale(false); });
    // A new display may have another size than the last one: its art is ready before its first frame.
    if (s.fixed <= 0.0f && s.scale > 0.0f) {
        VectorArt::SetScale(VectorArt::ScaleFor(Display::width(), Display::height()));
        VectorArt::ApplyRescale(true);
    }
}

float CurrentScale() {
    State& s = S();
    Hook();
    if (s.fixed > 0.0f) return s.fixed;
    if (s.scale <= 0.0f)
        s.scale = Runtime::IsInitialised() ? VectorArt::ScaleFor(Display::width(), Display::height()) : kDefaultScale;
    return s.scale;
}

void StartRescale(float scale) {
    State& s = S();
    auto rescale = std::make_unique<Rescale>();
    rescale->scale = scale;
    std::map<std::tuple<std::string, int, int>, int> first;  // the job drawing each file at each size
    for (auto& [key, made] : s.sprites) {
        int width = 0, height = 0;
        PixelSize(*made.svg, scale, width, height);
        rescale->sprites.emplace_back(made.sprite, made.pixelsPerUnit);
        Job job;
        job.svg = made.svg;
        job.path = key.path;
        job.width = width;
        job.height = height;
        job.cached = CachedImage(key.path, width, height) != nullptr;
        const Texture* shown = made.sprite->texture();
        job.lazy = !shown || !shown->IsMade();
        if (!job.cached) {
            auto [at, added] = first.try_emplace({key.path, width, height}, static_cast<int>(rescale->jobs.size()));
            if (!added) job.sameAs = at->second;
        }
        rescale->jobs.push_back(std::move(job));
    }
    Rescale* r = rescale.get();
    r->done = std::async(std::launch::async, [r] {
        std::vector<Job*> todo;
        for (Job& job : r->jobs)
            if (!job.cached && job.sameAs < 0 && !job.lazy && !OwnTexture(job.width, job.height, r->scale))
                todo.push_back(&job);
        if (!todo.empty()) RasteriseAll(todo);
        PackRedraw(*r);
    });
    s.running = std::move(rescale);
}

}  // namespace

Vector2 VectorArt::AuthoredSize(const std::string& svg) {
    const size_t open = svg.find("<svg");
    if (open == std::string::npos) return {};
    const size_t close = svg.find('>', open);
    const std::string tag = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
    Vector2 size{ParseLength(tag, "width"), ParseLength(tag, "height")};
    if (size.x > 0.0f && size.y > 0.0f) return size;
    const std::string key = " viewBox=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return {};
    float box[4] = {};
    const char* p = tag.c_str() + at + key.size();
    for (float& v : box) {
        char* end = nullptr;
        v = std::strtof(p, &end);
        if (end == p) return {};
        p = end;
        while (*p == ' ' || *p == ',') ++p;
    }
    return {box[2], box[3]};
}

float VectorArt::ScaleFor(int width, int height) {
    if (width <= 0 || height <= 0) return kDefaultScale;
    return std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
}

std::shared_ptr<Sprite> VectorArt::Load(const Request& request) { return LoadAll({request}).front(); }

std::vector<std::shared_ptr<Sprite>> VectorArt::LoadAll(const std::vector<Request>& requests) {
    State& s = S();
    const float scale = CurrentScale();
    std::vector<std::shared_ptr<Sprite>> result(requests.size());
    std::vector<Job> jobs(requests.size());
    std::vector<Job*> todo;
    std::vector<std::shared_ptr<const Svg>> svgs(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        const SpriteKey key{r.path, r.pixelsPerUnit, r.pivot.x, r.pivot.y};
        if (auto it = s.sprites.find(key); it != s.sprites.end()) {
            result[i] = it->second.sprite;
            continue;
        }
        svgs[i] = ReadSvg(r.path);
        if (!svgs[i]) continue;
        Job& job = jobs[i];
        job.svg = svgs[i];
        job.path = r.path;
        PixelSize(*job.svg, scale, job.width, job.height);
        // The same file asked twice in one call is drawn once.
        const bool queued = std::any_of(todo.begin(), todo.end(), [&](const Job* other) {
            return other->path == job.path && other->width == job.width && other->height == job.height;
        });
        if (!queued && !CachedImage(job.path, job.width, job.height)) todo.push_back(&job);
    }
    // Pictures with a texture of their own are drawn when first needed; the others now, onto their pages.
    std::vector<Job*> deferred;
    std::erase_if(todo, [&](Job* job) {
        const bool own = OwnTexture(job->width, job->height, scale);
        if (own) deferred.push_back(job);
        return own;
    });
    for (Job* job : deferred) AdoptDeferred(*job, scale);
    // The others get their places on the pages of their families now and their pixels with their page's.
    // Those bound for a page already made are drawn here, all at once.
    std::vector<Job*> now;
    for (Job* job : todo) {
        auto family = s.families.find({Folder(job->path), scale});
        if (family != s.families.end() && LastPageIsMade(family->second)) now.push_back(job);
    }
    if (!now.empty()) RasteriseAll(now);
    // Tallest first, so the shelves of a page waste little.
    std::stable_sort(todo.begin(), todo.end(), [](const Job* a, const Job* b) { return a->height > b->height; });
    for (Job* job : todo) Place(*job, scale);
    for (size_t i = 0; i < requests.size(); ++i) {
        if (result[i] || !svgs[i]) continue;
        const Request& r = requests[i];
        const SpriteKey key{r.path, r.pixelsPerUnit, r.pivot.x, r.pivot.y};
        if (auto it = s.sprites.find(key); it != s.sprites.end()) {  // asked twice in this call
            result[i] = it->second.sprite;
            continue;
        }
        const Piece* piece = CachedImage(r.path, jobs[i].width, jobs[i].height);
        if (!piece) continue;
        std::string name = r.path.substr(r.path.find_last_of('/') + 1);
        name = name.substr(0, name.find_last_of('.'));
        auto sprite = Sprite::Create(piece->texture, piece->rect, r.pivot, r.pixelsPerUnit, std::move(name));
        Fit(*sprite, *svgs[i], r.pixelsPerUnit, *piece);
        s.sprites.emplace(key, Made{sprite, svgs[i], r.pixelsPerUnit});
        result[i] = std::move(sprite);
    }
    return result;
}

float VectorArt::scale() { return CurrentScale(); }

void VectorArt::SetScale(float scale) {
    State& s = S();
    if (scale <= 0.0f) return;
    if (s.running) {
        s.wanted = scale;
        return;
    }
    if (s.scale == scale) return;
    s.previousScale = s.scale;
    s.scale = scale;
    if (!s.sprites.empty()) StartRescale(scale);
}

void VectorArt::FixScale(float scale) {
    State& s = S();
    s.fixed = 0.0f;
    if (scale > 0.0f) {
        SetScale(scale);
        s.fixed = scale;
    } else if (Runtime::IsInitialised()) {
        SetScale(ScaleFor(Display::width(), Display::height()));
    }
}

bool VectorArt::IsRescaling() { return S().running != nullptr; }

void VectorArt::ApplyRescale(bool wait) {
    State& s = S();
    while (s.running) {
        Rescale& r = *s.running;
        if (!wait && r.done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        r.done.wait();
        // Pictures never drawn take places on pages still to be made, before the redraw's pages (made) join.
        for (Job& job : r.jobs)
            if (job.lazy && !job.cached && job.sameAs < 0 && !OwnTexture(job.width, job.height, r.scale))
                Place(job, r.scale);
        // The redraw's pages join their families (after any filled meanwhile, which stay as they are).
        std::vector<std::shared_ptr<Texture>> pages;
        for (NewPage& page : r.pages) {
            pages.push_back(page.surface ? Texture::FromSurface(page.surface, page.folder + " atlas") : nullptr);
            page.surface = nullptr;
            if (pages.back())
                s.families[{page.folder, r.scale}].push_back(
                    {std::make_shared<PageLayout>(PageLayout{page.shelves, {}}), pages.back()});
        }
        for (size_t i = 0; i < r.jobs.size(); ++i) {
            Job& job = r.jobs[i];
            const Piece* piece = nullptr;
            if (job.cached || job.sameAs >= 0 || (job.lazy && !OwnTexture(job.width, job.height, r.scale))) {
                piece = CachedImage(job.path, job.width, job.height);
            } else if (job.page >= 0 && pages[job.page]) {
                piece = &(s.images[{job.path, job.width, job.height}] =
                              Piece{pages[job.page],
                                    {static_cast<float>(job.x), static_cast<float>(job.y), static_cast<float>(job.width),
                                     static_cast<float>(job.height)},
                                    r.scale});
            } else if (!job.surface && OwnTexture(job.width, job.height, r.scale)) {
                piece = AdoptDeferred(job, r.scale);
            } else {
                piece = Place(job, r.scale);
            }
            if (piece) Fit(*r.sprites[i].first, *job.svg, r.sprites[i].second, *piece);
        }
        s.running.reset();
        ForgetOtherScales();
        const float wanted = s.wanted;
        s.wanted = 0.0f;
        if (wanted > 0.0f && wanted != s.scale) {
            s.previousScale = s.scale;
            s.scale = wanted;
            StartRescale(wanted);
        }
    }
}

void VectorArt::ClearCache() {
    ApplyRescale(true);
    State& s = S();
    s.sprites.clear();
    s.images.clear();
    s.families.clear();
    s.files.clear();
}

}  // namespace Engine
