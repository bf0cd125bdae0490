/*
 * Checks that a direction is normalised and turned by a random angle within plus or minus the
 * given variant in degrees. Since the function draws from the shared random source, the test seeds
 * that source, takes the expected offset itself, then seeds it again so the function gets the same
 * draw.
 */
#include "core/RandomUtil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"

namespace {

using Engine::Vector2;

struct TurnCase {
    const char* name;
    Vector2 dir;
    float variant;
};

class RandomUtilTurn : public ::testing::TestWithParam<TurnCase> {};

// The turn is the shared random source's next draw in [-variant, variant] added to the direction's angle.
TEST_P(RandomUtilTurn, TurnsByTheSharedSourcesNextDraw) {
    const TurnCase& c = GetParam();
    Engine::Random::InitState(99);
    const float offset = Engine::Random::Range(-c.variant, c.variant);
    // Without the second seeding the function would receive the next draw and turn by another
    // angle.
    Engine::Random::InitState(99);
    const Vector2 turned = RandomUtil::DirectionWithAngleVariant(c.dir, c.variant);

    // A vector too short to have a direction counts as angle 0. {0,3} starts at 90 degrees, so a
    // variant of 30 leads to between 60 and 120.
    const float angle = (c.dir.Magnitude() > 0.00001f ? std::atan2(c.dir.y, c.dir.x) : 0.0f) + offset * Engine::kDeg2Rad;
    EXPECT_NEAR(turned.x, std::cos(angle), 1e-5f);
    EXPECT_NEAR(turned.y, std::sin(angle), 1e-5f);
    EXPECT_NEAR(turned.Magnitude(), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, RandomUtilTurn,
                         ::testing::Values(TurnCase{"Up", {0, 3}, 30}, TurnCase{"DownLeft", {-2, -2}, 45},
                                           TurnCase{"ZeroVectorUsesXAxis", {0, 0}, 10},
                                           TurnCase{"NoVariant", {5, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RandomUtil, WithoutVariantReturnsTheNormalisedDirection) {
    // The length is 5, so the unit vector is (3/5, 4/5).
    const Vector2 turned = RandomUtil::DirectionWithAngleVariant({3, 4}, 0.0f);
    EXPECT_NEAR(turned.x, 0.6f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.8f, 1e-5f);
}

}  // namespace
