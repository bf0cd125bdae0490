#pragma once
// Keeps the enabled canvases, draws them above the world and lists their graphics for hit-testing.
#include <vector>

#include "engine/ui/Graphic.h"

struct SDL_Renderer;

namespace Engine {

class Canvas;

class CanvasSystem {
public:
    /// The display draw order of the UI; world cameras draw below it, anything above it covers the UI.
    static constexpr int kDrawOrder = 1000;

    struct Item {
        Graphic* graphic = nullptr;
        GraphicDrawContext context;
        /// The graphic takes pointer hits: it is a raycast target and no canvas group above stops them.
        bool raycastable = false;
    };

    /// Canvases add themselves while enabled; the draw hook and the pointer listener are put in place
    /// on the first one and taken away when the runtime shuts down.
    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
    static int canvasCount();

    /// The graphics of every drawn canvas, in drawing order (the last is on top), with the layout
    /// brought up to date. The list is rebuilt by each call.
    static const std::vector<Item>& CollectGraphics();
    /// Where drawing starts in the list last collected for drawing: the last graphic that covers the whole
    /// screen with opaque pixels hides those before it (and the world below); 0 when none does.
    static size_t firstShown();
    /// Draws the graphics from the first one shown on.
    static void Draw(SDL_Renderer* renderer);

    /// Moves on whenever the renderer goes away, so cached textures know they are stale.
    static int rendererGeneration();
};

}  // namespace Engine
