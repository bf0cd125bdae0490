#pragma once
// Keeps a top bar below the unsafe top band by moving it, or its top edge, down to the safe line.
#include <optional>

namespace Morvu {

class SafeArea_TopPadding {
public:
    /// How far (world units, up positive) a rectangle whose top edge is at world y `rectTopWorldY` must move so
    /// that its top meets the safe top line of an orthographic camera at `cameraY`; none when it is there already.
    static std::optional<float> GetTopLineDelta(float cameraY, float orthographicSize, float rectTopWorldY);
};

}  // namespace Morvu
