/*
 * Draws floats and integers from mt19937 generators. The static Random functions share one
 * generator, while each RandomSource owns its own. Both use the same helpers, so equal seeds and
 * equal call sequences give equal values.
 */
#include "engine/core/Random.h"

namespace Engine {
namespace {
// 24 random bits mapped onto [0, 1] so that both ends can come up.
float UnitInclusive(std::mt19937& g) {
    // A float holds this number exactly, so the highest draw divides to exactly 1.
    constexpr uint32_t kSteps = (1u << 24) - 1u;
    return static_cast<float>(g() & kSteps) / static_cast<float>(kSteps);
}
int IntRange(std::mt19937& g, int min, int max) {
    if (max <= min) return min;
    // The distribution includes both its ends, hence the top less one: 0 and 3 give 0, 1 or 2.
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(d(g));
}
}  // namespace

std::mt19937& Random::Generator() {
    static std::mt19937 engine(12345u);
    return engine;
}
void Random::InitState(uint32_t seed) { Generator().seed(seed); }
float Random::Value() { return UnitInclusive(Generator()); }
float Random::Range(float min, float max) { return min + (max - min) * UnitInclusive(Generator()); }
int Random::Range(int min, int max) { return IntRange(Generator(), min, max); }

float RandomSource::Value() { return UnitInclusive(m_engine); }
float RandomSource::Range(float min, float max) { return min + (max - min) * UnitInclusive(m_engine); }
int RandomSource::Range(int min, int max) { return IntRange(m_engine, min, max); }

}  // namespace Engine
