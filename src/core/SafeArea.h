#pragma once
// The screen rectangle, in pixels, that the device reports free of notches and status bars.
#include <optional>

#include "engine/core/Math.h"

namespace Engine {
class Camera;
}

namespace Morvu {

class SafeArea {
public:
    /// The device's safe area; the whole window unless the device reports a smaller one.
    static Engine::Rect GetSafeArea();
    /// Sets what the device reports (none: the whole window, as on the desktop).
    static void SetDeviceSafeArea(std::optional<Engine::Rect> safeArea);

    /// Pixel rows above the safe area.
    static int GetTopPadding();
    /// Pixel rows below the safe area.
    static int GetBottomPadding();
    /// The rows above the safe area as a fraction of the screen height.
    static float GetTopPaddingRadio();
    /// The unsafe top band in the world units of `camera`.
    static float GetTopPaddingInWorld(const Engine::Camera& camera);
};

}  // namespace Morvu
