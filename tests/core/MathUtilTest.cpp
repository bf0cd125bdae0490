/*
 * Checks the mapping of a value from one range to another, with clamping, reversed ranges and a
 * source range of zero width.
 */
#include "core/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FitCase {
    const char* name;
    float srcFrom, srcTo, value, desFrom, desTo, expected;
};

class MathUtilFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(MathUtilFit, ClampsThenMapsLinearly) {
    const FitCase& c = GetParam();
    const float result = Morvu::MathUtil::Fit(c.srcFrom, c.srcTo, c.value, c.desFrom, c.desTo);
    // NaN is ruled out on its own because a zero-width source would otherwise divide 0 by 0.
    EXPECT_FALSE(std::isnan(result));
    EXPECT_FLOAT_EQ(result, c.expected);
}

// Inside: 1 is a quarter of 0 to 4, so 10 to 20 gives 12.5. ReversedSourceClamped: 12 is clamped
// to 10, the start, giving 0. An empty source range yields the start of the target.
INSTANTIATE_TEST_SUITE_P(Ranges, MathUtilFit,
                         ::testing::Values(FitCase{"AboveTheRange", 0, 10, 15, 0, 1, 1},
                                           FitCase{"ReversedSource", 10, 0, 5, 0, 1, 0.5f},
                                           FitCase{"BelowTheRange", 0, 10, -3, 2, 4, 2},
                                           FitCase{"Inside", 0, 4, 1, 10, 20, 12.5f},
                                           FitCase{"ReversedTarget", 0, 10, 2.5f, 1, 0, 0.75f},
                                           FitCase{"ReversedSourceClamped", 10, 0, 12, 0, 1, 0},
                                           FitCase{"EmptySourceRange", 3, 3, 3, 5, 9, 5},
                                           FitCase{"EmptySourceRangeOutside", 3, 3, 100, 5, 9, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
