#pragma once
// Random turns of directions, drawn from the engine's shared random source.
#include "engine/core/Math.h"

class RandomUtil {
public:
    /// The unit vector at the angle of `dir` turned by a uniform angle within +-`angleVariant` degrees.
    static Engine::Vector2 DirectionWithAngleVariant(Engine::Vector2 dir, float angleVariant);
};
