/*
 * Checks the two list helpers: removal by swap, which fills the gap with the last element, and a
 * shuffle that draws from either a given random source or the shared Engine::Random. The shuffle
 * tests rest on repeatable seeds: two sources started with the same seed yield the same draws, so
 * comparing a used source with a fresh one shows how much was consumed. The tests that touch
 * Engine::Random set its state first, because that state is global.
 */
#include "core/ListExtension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace {

using Morvu::ListExtension;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

struct RemoveCase {
    const char* name;
    std::vector<char> list;
    int index;
    std::vector<char> expected;
};

class ListRemoveBySwap : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(ListRemoveBySwap, MovesTheLastIntoTheGap) {
    std::vector<char> list = GetParam().list;
    // Removal does not keep the order: taking index 1 out of a, b, c, d moves d into slot 1 and
    // gives a, d, c.
    ListExtension::RemoveBySwap(list, GetParam().index);
    EXPECT_EQ(list, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Indices, ListRemoveBySwap,
                         ::testing::Values(RemoveCase{"First", {'a', 'b', 'c'}, 0, {'c', 'b'}},
                                           RemoveCase{"Middle", {'a', 'b', 'c', 'd'}, 1, {'a', 'd', 'c'}},
                                           RemoveCase{"Last", {'a', 'b', 'c'}, 2, {'a', 'b'}},
                                           RemoveCase{"Only", {'a'}, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListExtension, RemoveBySwapOutsideTheListIsReportedAndChangesNothing) {
    std::vector<std::string> list{"a", "b"};
    Engine::LogCapture log;
    // Index 2 equals the size, so it is the first invalid one above the range; -1 is the first
    // below. Each call logs one error.
    ListExtension::RemoveBySwap(list, 2);
    ListExtension::RemoveBySwap(list, -1);
    EXPECT_THAT(list, ElementsAre("a", "b"));
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 2u);
}

TEST(ListExtension, RemoveBySwapOfTheLastKeepsOwnedValues) {
    std::vector<std::string> list{"first", "last"};
    // Here the gap and the last slot are the same element. Strings own their storage, so this also
    // covers a type whose values cannot simply be copied byte by byte.
    ListExtension::RemoveBySwap(list, 1);
    EXPECT_THAT(list, ElementsAre("first"));
}

TEST(ListExtension, ShuffleOfZeroOrOneElementDrawsNothing) {
    Engine::RandomSource rand(11);
    std::vector<int> empty;
    std::vector<int> single{5};
    ListExtension::Shuffle(empty, rand);
    ListExtension::Shuffle(single, rand);
    EXPECT_TRUE(empty.empty());
    EXPECT_THAT(single, ElementsAre(5));
    Engine::RandomSource fresh(11);
    // Equal next draws mean that rand is still where seed 11 put it.
    EXPECT_EQ(rand.Range(0, 1000000), fresh.Range(0, 1000000));

    // The same check for the overload without a source: reseeding with 3 must reproduce the number
    // drawn after the shuffle.
    Engine::Random::InitState(3);
    ListExtension::Shuffle(single);
    const int next = Engine::Random::Range(0, 1000000);
    Engine::Random::InitState(3);
    EXPECT_EQ(next, Engine::Random::Range(0, 1000000));
}

TEST(ListExtension, ShuffleWithAFixedSeedRepeatsAndKeepsTheElements) {
    const std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<int> a = original, b = original;
    Engine::RandomSource ra(2024), rb(2024);
    ListExtension::Shuffle(a, ra);
    ListExtension::Shuffle(b, rb);
    EXPECT_EQ(a, b);
    // This holds for seed 2024; another seed could in principle leave the order unchanged.
    EXPECT_NE(a, original);
    EXPECT_THAT(a, UnorderedElementsAreArray(original));
}

TEST(ListExtension, SharedAndGivenSourcesShuffleAlike) {
    std::vector<Engine::Vector2Int> shared{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    std::vector<Engine::Vector2Int> given = shared;
    Engine::Random::InitState(77);
    ListExtension::Shuffle(shared);
    Engine::RandomSource rand(77);
    ListExtension::Shuffle(given, rand);
    EXPECT_EQ(shared, given);
}

// The swaps follow the draws from the end: with n elements the first draw picks the partner of n - 1.
TEST(ListExtension, ShuffleSwapsFromTheEnd) {
    Engine::RandomSource probe(5);
    // The probe repeats the draws the shuffle should make. The upper bound has to be exclusive,
    // since k2 indexes three elements. With draws 0 and 0, a, b, c would become c, b, a and then
    // b, c, a.
    const int k2 = probe.Range(0, 3);
    const int k1 = probe.Range(0, 2);
    std::vector<char> expected{'a', 'b', 'c'};
    std::swap(expected[2], expected[k2]);
    std::swap(expected[1], expected[k1]);

    std::vector<char> list{'a', 'b', 'c'};
    // A new source is needed because the probe has already used up its first two draws.
    Engine::RandomSource rand(5);
    ListExtension::Shuffle(list, rand);
    EXPECT_EQ(list, expected);
}

}  // namespace
