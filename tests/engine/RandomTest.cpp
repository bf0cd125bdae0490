/*
 * Checks the seeded generator behind the shared Random functions and separate RandomSource
 * objects: the same seed gives the same sequence, and the bounds of each Range hold.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace Engine;

namespace {

TEST(RandomTest, SeededDrawsRepeat) {
    Random::InitState(42);
    float a = Random::Value();
    int b = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(RandomTest, IntegerDrawsExcludeTheTop) {
    RandomSource source(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(source.Range(3, 6));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // An empty or reversed range gives its first argument instead of failing.
    EXPECT_EQ(source.Range(5, 5), 5);
    EXPECT_EQ(source.Range(5, 2), 5);
}

TEST(RandomTest, FloatDrawsStayInsideBothEnds) {
    RandomSource source(9);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = source.Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        lo = std::min(lo, source.Value());
        hi = std::max(hi, source.Value());
    }
    // Of 20000 even draws about 20 should fall below 0.001, so this bound leaves ample room.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, SeparateSourcesDoNotDisturbTheSharedOne) {
    Random::InitState(5);
    int expected = Random::Range(0, 1 << 30);
    Random::InitState(5);
    // Same seed as the shared generator, so if this draw touched the shared state, the next shared
    // result would shift.
    RandomSource other(5);
    other.Range(0, 10);
    EXPECT_EQ(Random::Range(0, 1 << 30), expected);
}

}  // namespace
