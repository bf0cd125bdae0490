#pragma once
// What a renderer needs to draw itself through one camera: the SDL renderer and the world-to-pixel mapping.
#include "engine/core/Math.h"
#include "engine/render/fwd.h"

namespace Engine {

struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    const Camera* camera = nullptr;
    /// Screen pixels per world unit.
    float pixelsPerUnit = 1.0f;
    /// The world point at the centre of the camera's viewport.
    Vector2 viewCenter{};
    /// The centre of the viewport in pixels (y down from the top of the surface).
    Vector2 pixelCenter{};
    /// Drawing with SDL's software renderer, which copies unscaled images far faster than anything else.
    bool software = false;

    /// Pixel coordinates (x right, y down) of a world point.
    Vector2 WorldToPixel(Vector2 world) const {
        return {pixelCenter.x + (world.x - viewCenter.x) * pixelsPerUnit,
                pixelCenter.y - (world.y - viewCenter.y) * pixelsPerUnit};
    }
};

}  // namespace Engine
