#include "core/SafeArea_TopPadding2.h"

#include <algorithm>

#include "core/SafeArea.h"

namespace Morvu {

float SafeArea_TopPadding2::GetTopPadding(float rootCanvasHeight, float minPadding) {
    const float ratio = SafeArea::GetTopPaddingRadio();
    if (ratio > 0.0f) return std::max(minPadding, ratio * rootCanvasHeight);
    return minPadding;
}

}  // namespace Morvu
