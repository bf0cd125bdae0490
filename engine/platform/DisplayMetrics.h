#pragma once
// Physical facts about the screen the game is shown on.

namespace Engine {

class DisplayMetrics {
public:
    /// The reference density: one density-independent pixel is one pixel at this many dots per inch.
    static constexpr float kReferenceDpi = 160.0f;

    /// Dots per inch of the window's display; the reference density when headless or unknown.
    static float dpi();
    /// Fixes the density (tests, or a display that misreports it); 0 goes back to asking the display.
    static void SetDpi(float dpi);
};

}  // namespace Engine
