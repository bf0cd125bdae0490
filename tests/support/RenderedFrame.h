#pragma once
// Draws the current state to a PNG and reads its pixels back, for tests of what is on screen.
#include <SDL.h>

#include <string>

#include "engine/core/Math.h"

namespace Testing {

class RenderedFrame {
public:
    /// Saves the frame to `path` (a temporary file, removed afterwards, when empty) and loads it back.
    explicit RenderedFrame(std::string path = {});
    ~RenderedFrame();
    RenderedFrame(const RenderedFrame&) = delete;
    RenderedFrame& operator=(const RenderedFrame&) = delete;

    bool ok() const { return m_surface != nullptr; }
    const std::string& path() const { return m_path; }
    int width() const;
    int height() const;
    /// x right, y down from the top left.
    Engine::Color At(int x, int y) const;
    /// A screen point with the origin at the bottom left, as the UI and the input use.
    Engine::Color AtScreen(Engine::Vector2 screen) const;
    /// How many pixels in the screen rectangle (origin bottom left) are within `tolerance` of a colour.
    int CountNear(Engine::Rect screenRect, Engine::Color color, float tolerance) const;
    /// The screen rectangle (origin bottom left) around every pixel within `tolerance` of a colour inside
    /// `searchRect`; empty when none.
    Engine::Rect BoundsOf(Engine::Rect searchRect, Engine::Color color, float tolerance) const;

    static bool Near(Engine::Color a, Engine::Color b, float tolerance);

private:
    std::string m_path;
    SDL_Surface* m_surface = nullptr;
    bool m_ownsFile = false;
};

}  // namespace Testing
