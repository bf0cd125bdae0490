#pragma once
// Range mapping.

namespace Morvu {

class MathUtil {
public:
    /// Clamps `srcValue` to the source range (either end may be the larger) and maps it linearly onto the
    /// target range. An empty source range maps onto `desFrom`.
    static float Fit(float srcFrom, float srcTo, float srcValue, float desFrom, float desTo);
};

}  // namespace Morvu
