/*
 * Goes through a real PNG file: the constructor has the display save its frame, loads the file and
 * keeps the pixels as one surface in a fixed format. The readers all end in At, which works from
 * the top left, while AtScreen and the rectangle searches take screen points from the bottom left.
 * When saving or loading fails the surface stays null, the size is 0 and At answers with the clear
 * colour, so a test should check ok() first.
 */
#include "support/RenderedFrame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "engine/kernel/Display.h"
#include "engine/platform/LateLibraries.h"

namespace Testing {

RenderedFrame::RenderedFrame(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) {
        m_ownsFile = true;
        // The process id keeps test programs running side by side apart, and the counter keeps the
        // frames within one program apart.
        static std::atomic<int> counter{0};
        m_path = (std::filesystem::temp_directory_path() /
                  ("morvu_frame_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".png"))
                     .string();
    }
    if (!Engine::Display::SaveFramePng(m_path)) return;
    SDL_Surface* loaded = Engine::LateLibraries::LoadImage(m_path.c_str());
    if (!loaded) return;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on either endianness, which At
    // relies on.
    m_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
}

RenderedFrame::~RenderedFrame() {
    if (m_surface) SDL_FreeSurface(m_surface);
    std::error_code ignored;
    // Only the temporary file is removed; a file at a caller's path stays. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    if (m_ownsFile) std::filesystem::remove(m_path, ignored);
}

int RenderedFrame::width() const { return m_surface ? m_surface->w : 0; }
int RenderedFrame::height() const { return m_surface ? m_surface->h : 0; }

Engine::Color RenderedFrame::At(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return Engine::Color::Clear();
    // The pitch is the row length in bytes and may include padding, so it cannot be replaced by
    // width times 4.
    const auto* row = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch;
    const Uint8* p = row + x * 4;
    return Engine::Color::FromBytes(p[0], p[1], p[2], p[3]);
}

Engine::Color RenderedFrame::AtScreen(Engine::Vector2 screen) const {
    // Flips y: in a frame 100 pixels high, screen y 0.5 is row 99 and screen y 99.5 is row 0.
    return At(static_cast<int>(std::floor(screen.x)), height() - 1 - static_cast<int>(std::floor(screen.y)));
}

// Each channel is compared on its own and the tolerance is inclusive. Alpha is left out.
bool RenderedFrame::Near(Engine::Color a, Engine::Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// The edges are truncated to whole pixels and the upper ones excluded: x from 2 to 5 tests columns
// 2, 3 and 4, each at its centre.
int RenderedFrame::CountNear(Engine::Rect r, Engine::Color color, float tolerance) const {
    int count = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
            if (Near(AtScreen({x + 0.5f, y + 0.5f}), color, tolerance)) ++count;
    return count;
}

Engine::Rect RenderedFrame::BoundsOf(Engine::Rect r, Engine::Color color, float tolerance) const {
    // The start values lie outside any real frame, so the first match replaces all four, and a
    // maxX still at -1 means no match.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
            if (Near(AtScreen({x + 0.5f, y + 0.5f}), color, tolerance)) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    // Both end pixels belong to the bounds, hence the 1: matches from x 3 to x 7 give a width of
    // 5.
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
            static_cast<float>(maxY - minY + 1)};
}

}  // namespace Testing
