#include "core/MathUtil.h"

#include <algorithm>

namespace Morvu {

float MathUtil::Fit(float srcFrom, float srcTo, float srcValue, float desFrom, float desTo) {
    const float value = std::clamp(srcValue, std::min(srcFrom, srcTo), std::max(srcFrom, srcTo));
    if (srcTo == srcFrom) return desFrom;
    return desFrom + (desTo - desFrom) * (value - srcFrom) / (srcTo - srcFrom);
}

}  // namespace Morvu
