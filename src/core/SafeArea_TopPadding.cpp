#include "core/SafeArea_TopPadding.h"

#include "core/SafeArea.h"
#include "engine/core/Math.h"

namespace Morvu {

std::optional<float> SafeArea_TopPadding::GetTopLineDelta(float cameraY, float orthographicSize, float rectTopWorldY) {
    const float safeTop = cameraY + orthographicSize - SafeArea::GetTopPaddingInWorld(orthographicSize);
    const float delta = safeTop - rectTopWorldY;
    if (Engine::Mathf::Approximately(delta, 0.0f)) return std::nullopt;
    return delta;
}

}  // namespace Morvu
