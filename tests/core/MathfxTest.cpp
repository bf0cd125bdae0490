/*
 * Checks that crossing s with (x, y) gives (-s*y, s*x), a scaled quarter turn.
 */
#include "core/Mathfx.h"

#include <gtest/gtest.h>

namespace {

TEST(Mathfx, CrossOfScalarAndVectorTurnsAndScales) {
    EXPECT_EQ(Morvu::Mathfx::Cross(2.0f, {1.0f, 0.0f}), Engine::Vector2(0.0f, 2.0f));
    EXPECT_EQ(Morvu::Mathfx::Cross(-1.0f, {3.0f, 4.0f}), Engine::Vector2(4.0f, -3.0f));
}

}  // namespace
