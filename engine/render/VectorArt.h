#pragma once
// Sprites drawn from SVG files at the pixel size the window needs, drawn again when the window's scale changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/fwd.h"

namespace Engine {

/// SVG art. A file's own width and height are its size in pixels at the reference resolution (1080x1920); the
/// art is rasterised at that size times the current scale. Sprites are shared per file, pixels per unit and
/// pivot, and keep their world size across scales. A sprite gets its place (a piece of its family's atlas page,
/// or a texture of its own) when it is asked for, and its pixels when something first draws or reads it. When
/// the scale changes, every sprite drawn so far is drawn again on worker threads and swapped in place once the
/// whole set is ready, so a frame never waits for it; one never drawn only gets a place at the new scale.
/// Images are cached per file and pixel size.
class VectorArt {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    struct Request {
        std::string path;
        /// Authored pixels per world unit.
        float pixelsPerUnit = 100.0f;
        /// As a share of the image from its lower left.
        Vector2 pivot{0.5f, 0.5f};
    };

    /// The sprite of an SVG file at the current scale; null (logged) when the file cannot be read or has no
    /// size. Art that cannot be rasterised when first needed is logged then and stays clear.
    static std::shared_ptr<Sprite> Load(const Request& request);
    /// Many sprites at once, each as Load gives it; those bound for a page whose pixels are made already are
    /// rasterised now, in parallel. Entries that fail are null (each logged).
    static std::vector<std::shared_ptr<Sprite>> LoadAll(const std::vector<Request>& requests);

    /// Texture pixels per authored pixel.
    static float scale();
    /// The scale at which the reference resolution fits a surface of this size.
    static float ScaleFor(int width, int height);
    /// Draws every sprite drawn so far again at `scale` (in the background; see ApplyRescale). Unless the scale
    /// is fixed, it follows the display's size by itself: set when art is first loaded, changed on resize.
    static void SetScale(float scale);
    /// Fixes the scale (and stops following the display); 0 goes back to following it.
    static void FixScale(float scale);
    /// True while a redraw runs in the background.
    static bool IsRescaling();
    /// Swaps in a finished redraw (the frame loop calls it each frame); `wait` first waits for a running one.
    static void ApplyRescale(bool wait);

    /// The authored size (pixels) of an SVG text: its width and height, else its view box; zero when neither.
    static Vector2 AuthoredSize(const std::string& svg);
    /// Forgets the cached sprites and images (sprites still in use keep their current image).
    static void ClearCache();
};

}  // namespace Engine
