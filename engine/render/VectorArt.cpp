#include "engine/render/VectorArt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <future>
#include <map>
#include <thread>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

// Rasterising threads at most; SVG drawing is plain CPU work, one file per thread at a time.
constexpr unsigned kMaxWorkers = 8;
// The scale before anything says otherwise: a 540x960 surface.
constexpr float kDefaultScale = 0.5f;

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
};

struct Rescale {
    float scale = 0.0f;
    std::vector<std::pair<std::shared_ptr<Sprite>, float>> sprites;  // sprite, pixels per unit
    std::vector<Job> jobs;
    std::future<void> done;
};

struct State {
    std::map<std::string, std::shared_ptr<const Svg>> files;
    std::map<SpriteKey, Made> sprites;
    // Images by file and pixel size, with the scale they were made for.
    std::map<std::tuple<std::string, int, int>, std::pair<std::shared_ptr<Texture>, float>> images;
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
    job.surface = rw ? IMG_LoadSizedSVG_RW(rw, job.width, job.height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!job.surface) job.error = IMG_GetError();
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

std::shared_ptr<Texture> CachedImage(const std::string& path, int width, int height) {
    auto& images = S().images;
    auto it = images.find({path, width, height});
    return it == images.end() ? nullptr : it->second.first;
}

/// The job's image as a texture, cached; null (logged) when rasterising failed.
std::shared_ptr<Texture> Adopt(Job& job, float scale) {
    if (!job.surface) {
        Log::Error("Cannot draw the art " + job.path + ": " + job.error);
        return nullptr;
    }
    auto texture = Texture::FromSurface(job.surface, job.path);
    job.surface = nullptr;
    if (texture) S().images[{job.path, job.width, job.height}] = {texture, scale};
    return texture;
}

/// Puts an image into a sprite so that its world size is the authored size over pixels per unit.
void Fit(Sprite& sprite, const Svg& svg, float pixelsPerUnit, std::shared_ptr<Texture> texture) {
    const Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite.Replace(std::move(texture), rect, pixelsPerUnit * rect.width / svg.size.x, rect.width / svg.size.x);
}

void ForgetOtherScales() {
    State& s = S();
    std::erase_if(s.images, [&](const auto& entry) {
        const float made = entry.second.second;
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
        rescale->jobs.push_back(std::move(job));
    }
    Rescale* r = rescale.get();
    r->done = std::async(std::launch::async, [r] {
        std::vector<Job*> todo;
        for (Job& job : r->jobs)
            if (!job.cached) todo.push_back(&job);
        if (!todo.empty()) RasteriseAll(todo);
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
    if (!todo.empty()) RasteriseAll(todo);
    for (Job* job : todo) Adopt(*job, scale);
    for (size_t i = 0; i < requests.size(); ++i) {
        if (result[i] || !svgs[i]) continue;
        const Request& r = requests[i];
        const SpriteKey key{r.path, r.pixelsPerUnit, r.pivot.x, r.pivot.y};
        if (auto it = s.sprites.find(key); it != s.sprites.end()) {  // asked twice in this call
            result[i] = it->second.sprite;
            continue;
        }
        std::shared_ptr<Texture> texture = CachedImage(r.path, jobs[i].width, jobs[i].height);
        if (!texture) continue;
        const Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        std::string name = r.path.substr(r.path.find_last_of('/') + 1);
        name = name.substr(0, name.find_last_of('.'));
        auto sprite = Sprite::Create(texture, rect, r.pivot, r.pixelsPerUnit, std::move(name));
        Fit(*sprite, *svgs[i], r.pixelsPerUnit, texture);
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
        for (size_t i = 0; i < r.jobs.size(); ++i) {
            Job& job = r.jobs[i];
            std::shared_ptr<Texture> texture = job.cached ? CachedImage(job.path, job.width, job.height) : Adopt(job, r.scale);
            if (texture) Fit(*r.sprites[i].first, *job.svg, r.sprites[i].second, texture);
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
    s.files.clear();
}

}  // namespace Engine
