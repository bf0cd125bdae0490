#pragma once
// The drawing surface: an SDL window, or an off-screen software surface for headless runs.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

class Display {
public:
    using DrawHook = std::function<void(SDL_Renderer*)>;
    /// Whether a hook will paint every pixel of the surface opaque this frame.
    using CoverQuery = std::function<bool()>;

    /// Opens the window (or the off-screen surface when `headless`). Sizes are in pixels.
    static bool Init(bool headless, int width, int height, const std::string& title);
    /// Sets the environment the window's libraries read as they start (done by `Init` too; setting a
    /// variable already set changes nothing).
    static void PrepareEnvironment();
    static void Shutdown();
    static bool IsWindowed();
    static int width();
    static int height();
    static SDL_Renderer* renderer();
    /// Gives the drawing surface a new size in pixels (the window was resized, or a test asks) and raises
    /// s_onResize. Sizes below 1 are ignored.
    static void Resize(int width, int height);
    /// The main display's size in pixels; false without a window (headless) or when SDL cannot tell.
    static bool MainDisplaySize(int& width, int& height);
    /// Gives the window a new size (windowed runs only; sizes below 1 are ignored); the drawing surface follows.
    static void SetWindowSize(int width, int height);
    static SDL_Window* window();

    /// Drawing callbacks, run in ascending `order` (world cameras first, overlay canvases after). A hook
    /// with a cover query that says yes hides everything drawn before it: the frame starts with that hook,
    /// so what it covers costs no drawing (nor the textures it would upload). A frame asks the cover query of
    /// every hook it draws before drawing it, so a query and its drawing can share work.
    static ListenerId AddDrawHook(int order, DrawHook hook, CoverQuery covers = {});
    static void RemoveDrawHook(ListenerId id);
    static Color clearColor();
    static void setClearColor(Color c);

    /// Draws one frame into the surface (and shows it in the window).
    static void DrawFrame();
    /// Draws the current state and saves it as PNG; works headless as well. False on failure.
    static bool SaveFramePng(const std::string& path);
    /// Reads one pixel of the last drawn frame (x right, y down from the top left).
    static Color ReadPixel(int x, int y);

    static Event<int, int> s_onResize;
};

}  // namespace Engine
