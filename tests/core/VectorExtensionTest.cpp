/*
 * Checks that vector conversions cut float components toward zero, otherwise carry x and y over
 * unchanged, and give z as 0 where it is missing or cleared.
 */
#include "core/VectorExtension.h"

#include <gtest/gtest.h>

namespace {

using Morvu::VectorExtension;

struct TruncateCase {
    Engine::Vector3 v;
    Engine::Vector3Int expected;
};

class VectorExtensionTruncate : public ::testing::TestWithParam<TruncateCase> {};

TEST_P(VectorExtensionTruncate, TruncatesTowardZero) {
    EXPECT_EQ(VectorExtension::ToVector3Int(GetParam().v), GetParam().expected);
}

// The negative components tell truncation from rounding down: -1.9 must give -1 and not -2, and
// -0.99 must give 0 and not -1.
INSTANTIATE_TEST_SUITE_P(Values, VectorExtensionTruncate,
                         ::testing::Values(TruncateCase{{1.9f, -1.9f, 0.5f}, {1, -1, 0}},
                                           TruncateCase{{-0.99f, 2.0f, -3.5f}, {0, 2, -3}}));

TEST(VectorExtension, ConversionsKeepXAndYAndClearZ) {
    EXPECT_EQ(VectorExtension::ToVector2(Engine::Vector3Int(3, -4, 9)), Engine::Vector2Int(3, -4));
    EXPECT_EQ(VectorExtension::ToVector3Int(Engine::Vector2Int(-2, 7)), Engine::Vector3Int(-2, 7, 0));
    EXPECT_EQ(VectorExtension::ClearZ({1.5f, 2.5f, 3.5f}), Engine::Vector3(1.5f, 2.5f, 0.0f));
    EXPECT_EQ(VectorExtension::ToVector3(Engine::Vector2(1.5f, -2.0f)), Engine::Vector3(1.5f, -2.0f, 0.0f));
}

}  // namespace
