/*
 * Stateless helpers for range mapping, stepping and noise drift; the drift's only memory is the
 * sample that the caller keeps and passes in.
 */
#include "core/MathUtil.h"

#include <algorithm>

#include "engine/math/Perlin.h"

namespace Morvu {

float MathUtil::Fit(float srcFrom, float srcTo, float srcValue, float desFrom, float desTo) {
    const float value = std::clamp(srcValue, std::min(srcFrom, srcTo), std::max(srcFrom, srcTo));
    // Prevents a division by zero. A reversed range needs no special case: Fit(10, 0, 4, 0, 100)
    // gives 100 * (4 - 10) / (0 - 10) = 60.
    if (srcTo == srcFrom) return desFrom;
    return desFrom + (desTo - desFrom) * (value - srcFrom) / (srcTo - srcFrom);
}

Engine::Vector2 MathUtil::MoveTowards(Engine::Vector2 current, Engine::Vector2 target, float maxDistance) {
    const Engine::Vector2 delta = target - current;
    const float distance = delta.Magnitude();
    // The zero test matters for a negative maxDistance, where the division below would otherwise
    // be by 0.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta * (maxDistance / distance);
}

Engine::Vector2 MathUtil::NoiseDriftStep(Engine::Vector2 start, float time, float amplitude, Engine::Vector2& lastSample) {
    const Engine::Vector2 sample{amplitude * Engine::Perlin::Noise(start.x + time, start.y),
                                 amplitude * Engine::Perlin::Noise(start.x, start.y + time)};
    // Makes the first step zero; subtracting the marker value instead would give an enormous jump.
    if (lastSample == kNoNoiseSample) lastSample = sample;
    const Engine::Vector2 step = sample - lastSample;
    lastSample = sample;
    return step;
}

}  // namespace Morvu
