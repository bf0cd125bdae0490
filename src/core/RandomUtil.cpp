/*
 * Turns a direction by way of its angle in degrees, adding a uniform random offset and going back
 * through cosine and sine, so the input's length is lost.
 */
#include "core/RandomUtil.h"

#include <cmath>

#include "engine/core/Random.h"

namespace {
constexpr float kMinLength = 0.00001f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
}  // namespace

Engine::Vector2 RandomUtil::DirectionWithAngleVariant(Engine::Vector2 dir, float angleVariant) {
    const float length = dir.Magnitude();
    // A direction too short to normalize becomes zero, whose atan2 angle is 0, so the result
    // spreads around +x.
    const Engine::Vector2 unit = length > kMinLength ? dir / length : Engine::Vector2{};
    float angle = std::atan2(unit.y, unit.x) * kRadToDeg + Engine::Random::Range(-angleVariant, angleVariant);
    if (angle < 0.0f)
        angle += 360.0f;
    else if (angle > 360.0f)
        angle -= 360.0f;
    return {std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)};
}
