#pragma once
// Range mapping and stepping toward a point.
#include "engine/core/Math.h"

namespace Morvu {

class MathUtil {
public:
    /// Clamps `srcValue` to the source range (either end may be the larger) and maps it linearly onto the
    /// target range. An empty source range maps onto `desFrom`.
    static float Fit(float srcFrom, float srcTo, float srcValue, float desFrom, float desTo);
    /// `current` moved toward `target` by at most `maxDistance`; `target` itself when it lies that close.
    static Engine::Vector2 MoveTowards(Engine::Vector2 current, Engine::Vector2 target, float maxDistance);

    /// Both coordinates at the largest float: no noise sample taken yet.
    static constexpr Engine::Vector2 kNoNoiseSample{3.4028235e38f, 3.4028235e38f};
    /// One step of a drift along two-dimensional noise: the sample at `time` from `start` (x along x, y along
    /// y), times `amplitude`, minus `lastSample`, which becomes the new sample. The first step (no sample
    /// yet) does not move.
    static Engine::Vector2 NoiseDriftStep(Engine::Vector2 start, float time, float amplitude, Engine::Vector2& lastSample);
};

}  // namespace Morvu
