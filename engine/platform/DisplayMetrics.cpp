/*
 * Reports the display's density: a positive override wins, then SDL's diagonal figure for the
 * display holding the window, then the reference value.
 */
#include "engine/platform/DisplayMetrics.h"

#include <SDL.h>

#include "engine/kernel/Display.h"

namespace Engine {
namespace {
float s_dpiOverride = 0.0f;
}

float DisplayMetrics::dpi() {
    if (s_dpiOverride > 0.0f) return s_dpiOverride;
    if (SDL_Window* window = Display::window()) {
        int index = SDL_GetWindowDisplayIndex(window);
        float ddpi = 0.0f;
        if (index >= 0 && SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) return ddpi;
    }
    return kReferenceDpi;
}

// A negative value also clears the override.
void DisplayMetrics::SetDpi(float dpi) { s_dpiOverride = dpi > 0.0f ? dpi : 0.0f; }

}  // namespace Engine
