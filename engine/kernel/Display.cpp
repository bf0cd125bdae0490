#include "engine/kernel/Display.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LateLibraries.h"

namespace Engine {

Event<int, int> Display::s_onResize;

namespace {
struct Hook {
    ListenerId id;
    int order;
    Display::DrawHook fn;
    Display::CoverQuery covers;
};
struct State {
    bool initialised = false;
    bool headless = true;
    int width = 540;
    int height = 960;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;   // windowed: what we draw into
    SDL_Surface* surface = nullptr;  // headless: what the software renderer draws into
    std::vector<Hook> hooks;
    ListenerId nextId = 0;
    Color clear{0.1f, 0.1f, 0.15f, 1.0f};
    bool firstFrameShown = false;
};
State g;

bool EnsureRenderer() {
    if (g.renderer) return true;
    if (!g.headless) return false;
    // The layout of window surfaces, which SDL's blitters handle fastest.
    g.surface = SDL_CreateRGBSurfaceWithFormat(0, g.width, g.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!g.surface) {
        Log::Error(std::string("Cannot create the off-screen surface: ") + SDL_GetError());
        return false;
    }
    g.renderer = SDL_CreateSoftwareRenderer(g.surface);
    if (!g.renderer) {
        Log::Error(std::string("Cannot create the software renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(g.renderer, SDL_BLENDMODE_BLEND);
    return true;
}

struct RendererChoice {
    bool software;
    const char* reason;
};

bool HasValue(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string_view(v) != "0";
}

/// The software renderer where the GL driver would be a software rasteriser or there is no GPU to drive;
/// decided before any window or GL library is touched. MORVU_RENDERER ("software" or "accelerated") decides
/// in place of the checks.
RendererChoice ChooseRenderer() {
    if (const char* forced = std::getenv("MORVU_RENDERER"); forced && *forced) {
        if (std::string_view(forced) == "software") return {true, "MORVU_RENDERER asks for it"};
        if (std::string_view(forced) == "accelerated") return {false, ""};
        Log::Error(std::string("Unknown MORVU_RENDERER '") + forced + "': the renderer is chosen as usual");
    }
    if (HasValue("LIBGL_ALWAYS_SOFTWARE")) return {true, "the GL driver is told to rasterise in software"};
    if (const char* gallium = std::getenv("GALLIUM_DRIVER")) {
        std::string_view driver(gallium);
        if (driver == "llvmpipe" || driver == "softpipe" || driver == "swr")
            return {true, "the GL driver is a software rasteriser"};
    }
    // Without a render node there is no GPU, and the GL driver could only be a software rasteriser.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0)
            return {false, ""};
    return {true, "no GPU"};
}

void RunHooks() {
    // The frame starts with the last hook that covers the whole surface: nothing before it would show.
    size_t first = g.hooks.size();
    while (first > 0 && !(g.hooks[first - 1].covers && g.hooks[first - 1].covers())) --first;
    if (first == 0) {
        SDL_SetRenderDrawColor(g.renderer, static_cast<Uint8>(g.clear.r * 255), static_cast<Uint8>(g.clear.g * 255),
                               static_cast<Uint8>(g.clear.b * 255), 255);
        SDL_RenderClear(g.renderer);
    } else {
        --first;
    }
    // A hook may add or remove hooks: the ones there when the frame began run, unless removed meanwhile.
    static std::vector<ListenerId> ids;
    ids.clear();
    for (size_t i = first; i < g.hooks.size(); ++i) ids.push_back(g.hooks[i].id);
    for (ListenerId id : ids)
        for (const Hook& h : g.hooks)
            if (h.id == id) {
                Display::DrawHook fn = h.fn;
                fn(g.renderer);
                break;
            }
}
}  // namespace

void Display::PrepareEnvironment() {
    // The game takes no typed text, so the X input method needs no compose table: reading the locale's one
    // costs tens of milliseconds before the window opens. A table the user names is still read.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
}

bool Display::Init(bool headless, int width, int height, const std::string& title) {
    Shutdown();
    g.headless = headless;
    g.width = width;
    g.height = height;
    g.initialised = true;
    if (headless) return true;  // the surface is made when something is first drawn
    const RendererChoice choice = ChooseRenderer();
    if (choice.software) {
        // Straight to the window's own surface: no GL library, no texture in between.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    PrepareEnvironment();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    g.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g.window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    if (!choice.software)
        g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    bool software = !g.renderer;
    if (software) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    if (!g.renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    Log::Info(software ? "Drawing with the software renderer (" + std::string(choice.software ? choice.reason : "no accelerated renderer") + ")"
                       : std::string("Drawing with the accelerated renderer"));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(g.renderer, width, height);
    SDL_SetRenderDrawBlendMode(g.renderer, SDL_BLENDMODE_BLEND);
    if (!software)
        g.target = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    return true;
}

void Display::Shutdown() {
    if (g.target) SDL_DestroyTexture(g.target);
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    if (g.surface) SDL_FreeSurface(g.surface);
    if (g.window) SDL_DestroyWindow(g.window);
    g.target = nullptr;
    g.renderer = nullptr;
    g.surface = nullptr;
    g.window = nullptr;
    g.initialised = false;
}

bool Display::IsWindowed() { return g.window != nullptr; }
int Display::width() { return g.width; }
int Display::height() { return g.height; }
SDL_Renderer* Display::renderer() {
    EnsureRenderer();
    return g.renderer;
}
SDL_Window* Display::window() { return g.window; }

void Display::Resize(int width, int height) {
    if (width < 1 || height < 1 || !g.initialised) return;
    if (width == g.width && height == g.height) return;
    g.width = width;
    g.height = height;
    if (g.window && g.renderer) {
        SDL_RenderSetLogicalSize(g.renderer, width, height);
        // Only the accelerated renderer draws through a texture; the software one stays on the window's surface.
        if (g.target) {
            SDL_DestroyTexture(g.target);
            g.target = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        }
    } else if (g.headless && g.renderer) {
        // The software renderer draws into the surface it was made with: both are made again on next use.
        SDL_DestroyRenderer(g.renderer);
        SDL_FreeSurface(g.surface);
        g.renderer = nullptr;
        g.surface = nullptr;
    }
    s_onResize.Invoke(width, height);
}

bool Display::MainDisplaySize(int& width, int& height) {
    if (!g.window) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w < 1 || mode.h < 1) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

void Display::SetWindowSize(int width, int height) {
    if (!g.window || width < 1 || height < 1) return;
    SDL_SetWindowSize(g.window, width, height);
    Resize(width, height);
}

ListenerId Display::AddDrawHook(int order, DrawHook hook, CoverQuery covers) {
    ListenerId id = ++g.nextId;
    g.hooks.push_back({id, order, std::move(hook), std::move(covers)});
    std::stable_sort(g.hooks.begin(), g.hooks.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return id;
}

void Display::RemoveDrawHook(ListenerId id) {
    std::erase_if(g.hooks, [&](const Hook& h) { return h.id == id; });
}


Color Display::clearColor() { return g.clear; }
void Display::setClearColor(Color c) { g.clear = c; }

void Display::DrawFrame() {
    if (!g.window || !g.renderer) return;  // headless frames draw nothing
    if (g.target) SDL_SetRenderTarget(g.renderer, g.target);
    RunHooks();
    if (g.target) {
        SDL_SetRenderTarget(g.renderer, nullptr);
        SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g.renderer);
        SDL_RenderCopy(g.renderer, g.target, nullptr, nullptr);
    }
    SDL_RenderPresent(g.renderer);
    if (!g.firstFrameShown) {
        g.firstFrameShown = true;
        Log::Info("The first frame is on the screen");
    }
}

bool Display::SaveFramePng(const std::string& path) {
    if (!EnsureRenderer()) return false;
    SDL_Surface* out = nullptr;
    if (g.headless) {
        RunHooks();
        SDL_RenderFlush(g.renderer);
        out = g.surface;
    } else {
        if (g.target) SDL_SetRenderTarget(g.renderer, g.target);
        RunHooks();
        out = SDL_CreateRGBSurfaceWithFormat(0, g.width, g.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (out) SDL_RenderReadPixels(g.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
        if (g.target) SDL_SetRenderTarget(g.renderer, nullptr);
    }
    if (!out) return false;
    bool ok = LateLibraries::SavePng(out, path.c_str()) == 0;
    if (!ok) Log::Error("Cannot save the frame to " + path + ": " + SDL_GetError());
    if (out != g.surface) SDL_FreeSurface(out);
    return ok;
}

Color Display::ReadPixel(int x, int y) {
    if (!g.renderer || x < 0 || y < 0 || x >= g.width || y >= g.height) return Color::Clear();
    Uint32 pixel = 0;
    SDL_Rect r{x, y, 1, 1};
    if (g.target) SDL_SetRenderTarget(g.renderer, g.target);
    SDL_RenderReadPixels(g.renderer, &r, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    if (g.target) SDL_SetRenderTarget(g.renderer, nullptr);
    auto* bytes = reinterpret_cast<Uint8*>(&pixel);
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace Engine
