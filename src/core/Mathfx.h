#pragma once
// 2D vector arithmetic missing from the engine's math.
#include "engine/core/Math.h"

namespace Morvu {

class Mathfx {
public:
    /// The cross product of a scalar (a z-axis vector) with a 2D vector.
    static constexpr Engine::Vector2 Cross(float s, Engine::Vector2 a) { return {-s * a.y, s * a.x}; }
};

}  // namespace Morvu
