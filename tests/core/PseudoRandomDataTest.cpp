/*
 * Pins down the weighted random picker: which entry a draw selects, how misses raise later
 * chances, and what happens when no candidate is left. A filtered draw first computes weights for
 * the entries that pass its lists, then picks along their running sum, clears the winner's miss
 * count and raises that of the losing candidates. Fixed seeds make the draws repeatable; seed 0
 * makes every fraction 0, which isolates the selection rule from chance. The parameter tables hold
 * exact sequences, so a change in the generator, the weighting or the number of words used per
 * draw shows up here.
 */
#include "core/PseudoRandomData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

using Morvu::PseudoRandomData;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr const char* kFallbackError = "No Random Data to Pick, fall back to Random";
constexpr uint32_t kMarsagliaSeed = 2463534242u;

// Each entry's number equals its index, so a drawn value can be used directly as an index into the
// entries. The reward argument is the bonus per miss, not the miss count stored in an entry.
PseudoRandomData<int> MakePicker(std::vector<float> weights, uint32_t seed, float reward = 1.0f) {
    PseudoRandomData<int> picker;
    for (size_t i = 0; i < weights.size(); ++i) picker.AddNumber(static_cast<int>(i), weights[i]);
    picker.SetRandom(seed);
    picker.m_reward = reward;
    return picker;
}

// An entry's reward field counts the draws it has lost as a candidate since it last won or was
// reset.
std::vector<int> Rewards(const PseudoRandomData<int>& picker) {
    std::vector<int> out;
    for (const auto& d : picker.entries()) out.push_back(d.reward);
    return out;
}

// These are the weights computed by the latest filtered draw that included the entry, not the base
// weights given to AddNumber. They stay 0 until such a draw.
std::vector<float> Weights(const PseudoRandomData<int>& picker) {
    std::vector<float> out;
    for (const auto& d : picker.entries()) out.push_back(d.calculatedBaseP);
    return out;
}

// A filtered draw that leaves no candidate falls back to a uniform index over all entries,
// which reads the generator's words directly: index = (word * count) >> 32.
struct FallbackCase {
    uint32_t seed;
    std::vector<int> indices;
};

class PseudoRandomFallbackSequence : public ::testing::TestWithParam<FallbackCase> {};

// With 1000 entries the index shows the first three decimals of each fraction. Seed 1 gives the
// words 270369 and 67634689; times 1000 and shifted right by 32 bits they become 0 and 15.
TEST_P(PseudoRandomFallbackSequence, UniformIndexFollowsTheSeededXorshift) {
    const FallbackCase& c = GetParam();
    PseudoRandomData<int> picker = MakePicker(std::vector<float>(1000, 1.0f), c.seed);
    Engine::LogCapture log;
    // An allow list that matches no entry is needed here, because an empty one would admit every
    // entry and no fallback would happen.
    const std::vector<int> nothing{-1};
    std::vector<int> drawn;
    for (size_t i = 0; i < c.indices.size(); ++i) drawn.push_back(picker.PickWithAllow(nothing));
    EXPECT_EQ(drawn, c.indices);
    EXPECT_EQ(log.Count(kFallbackError), static_cast<int>(c.indices.size()));
}

// Seed 0 stays at 0 because xorshift maps a zero state to itself.
INSTANTIATE_TEST_SUITE_P(Seeds, PseudoRandomFallbackSequence,
                         ::testing::Values(FallbackCase{kMarsagliaSeed, {168, 581, 480, 467, 822}},
                                           FallbackCase{1u, {0, 15, 616, 71, 558}},
                                           FallbackCase{42u, {2, 660, 110, 849, 875}},
                                           FallbackCase{0u, {0, 0, 0, 0, 0}}));

// Weighted draws over every entry, checked against an independent model of the selection rule.
struct WeightedCase {
    const char* name;
    uint32_t seed;
    float reward;
    std::vector<float> weights;
    std::vector<int> winners;
};

class PseudoRandomWeightedSequence : public ::testing::TestWithParam<WeightedCase> {};

// The draws of a case share one picker, so each result depends on the misses left by the draws
// before it. A wrong winner early in the list usually changes the later ones too.
TEST_P(PseudoRandomWeightedSequence, WinnersFollowWeightsAndMissBonus) {
    const WeightedCase& c = GetParam();
    PseudoRandomData<int> picker = MakePicker(c.weights, c.seed, c.reward);
    std::vector<int> drawn;
    for (size_t i = 0; i < c.winners.size(); ++i) drawn.push_back(picker.PickWithIgnore({}));
    EXPECT_EQ(drawn, c.winners);
}

// The first two cases differ from the fourth draw on, where the fraction is about 0.467. With
// bonus 1, entry 1 has one miss and the weights are 1 and 2: 0.467 * 3 = 1.40 lies past entry 0,
// so 1 wins. Without a bonus the weights stay 1 and 1: 0.467 * 2 = 0.93 falls in entry 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PseudoRandomWeightedSequence,
    ::testing::Values(WeightedCase{"TwoEvenBonus1", kMarsagliaSeed, 1.0f, {1, 1}, {0, 1, 0, 1, 1, 0, 0, 0}},
                      WeightedCase{"TwoEvenNoBonus", kMarsagliaSeed, 0.0f, {1, 1}, {0, 1, 0, 0, 1, 0, 0, 0}},
                      WeightedCase{"ThreeUnevenBonus15", kMarsagliaSeed, 1.5f, {1, 2, 3}, {1, 2, 1, 1, 2, 0, 1, 1, 0, 2}},
                      WeightedCase{"FourEvenBonus05", 42u, 0.5f, {1, 1, 1, 1}, {0, 2, 0, 3, 3, 1, 3, 2, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PseudoRandomData, SameSeedSameEntriesSameDrawsRepeat) {
    auto run = [](uint32_t seed) {
        PseudoRandomData<uint8_t> picker;
        for (uint8_t colour = 1; colour <= 6; ++colour) picker.AddNumber(colour, colour * 0.5f);
        picker.m_reward = 1.5f;
        picker.SetRandom(seed);
        const std::vector<uint8_t> allow{2, 3, 5, 6};
        const std::vector<uint8_t> ignore{3};
        std::vector<uint8_t> drawn;
        // Three kinds of draw alternate on one picker, so the repeat covers the generator together
        // with the weights and misses they leave to each other.
        for (int i = 0; i < 100; ++i) {
            drawn.push_back(picker.Pick(&allow, ignore));
            drawn.push_back(picker.PickWithIgnore(ignore));
            drawn.push_back(picker.Pick(nullptr, {}));
        }
        return drawn;
    };
    EXPECT_EQ(run(777), run(777));
    EXPECT_NE(run(777), run(778));
}

// Entry 0 loses each round, yet its weight stays 0, because the bonus multiplies the base weight
// and is not added to it. Were it added, entry 0 would have weight 1 on the second draw and win.
TEST(PseudoRandomData, SeedZeroAlwaysPicksTheFirstPositiveWeight) {
    PseudoRandomData<int> picker = MakePicker({0.0f, 2.0f, 1.0f}, 0u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(picker.PickWithIgnore({}), 1);
}

TEST(PseudoRandomData, ThreeLossesInARowWeighFourAgainstOne) {
    PseudoRandomData<int> picker = MakePicker({1.0f, 1.0f}, 0u);  // every fraction is 0: entry 0 wins
    for (int i = 0; i < 3; ++i) EXPECT_EQ(picker.PickWithIgnore({}), 0);
    EXPECT_THAT(Rewards(picker), ElementsAre(0, 3));
    // Weights are computed at the start of a draw, so a fourth one is needed to see the effect of
    // three misses: 1 * (1 + 1 * 3) = 4.
    picker.PickWithIgnore({});
    EXPECT_THAT(Weights(picker), ElementsAre(1.0f, 4.0f));
}

TEST(PseudoRandomData, CandidatesAfterTheWinnerMissAndFilteredEntriesDoNot) {
    PseudoRandomData<int> picker = MakePicker({1, 1, 1, 1}, 0u);
    EXPECT_EQ(picker.PickWithIgnore({}), 0);
    EXPECT_THAT(Rewards(picker), ElementsAre(0, 1, 1, 1));
    const std::vector<int> ignore{3};
    // Entries 1 and 2 each have one miss and are weighed at 1 * (1 + 1) = 2. Entry 3 is filtered
    // out, so it is neither weighed again nor charged with a miss.
    EXPECT_EQ(picker.PickWithIgnore(ignore), 0);
    EXPECT_THAT(Rewards(picker), ElementsAre(0, 2, 2, 1));
    EXPECT_THAT(Weights(picker), ElementsAre(1.0f, 2.0f, 2.0f, 1.0f));  // entry 3 keeps its older weight
}

TEST(PseudoRandomData, ZeroWeightWinsOnlyAsTheLastCandidate) {
    PseudoRandomData<int> allZero = MakePicker({0, 0, 0}, 0u);
    // The total is 0 and no entry covers any width, so the draw runs through to the last
    // candidate.
    EXPECT_EQ(allZero.PickWithIgnore({}), 2);
    // A draw exactly on the boundary of a zero-width stretch goes to the later candidate.
    PseudoRandomData<int> zeroFirst = MakePicker({0, 1}, 0u);
    EXPECT_EQ(zeroFirst.PickWithIgnore({}), 1);
    EXPECT_THAT(Rewards(zeroFirst), ElementsAre(1, 0));
}

TEST(PseudoRandomData, EmptyCandidateSetFallsBackWithoutTouchingMisses) {
    PseudoRandomData<int> picker = MakePicker({1, 1, 1}, kMarsagliaSeed);
    // Two ordinary draws come first so that misses and weights are no longer at their initial
    // values; otherwise the comparison below could not tell untouched from reset.
    picker.PickWithIgnore({});
    picker.PickWithIgnore({});
    const std::vector<int> rewardsBefore = Rewards(picker);
    const std::vector<float> weightsBefore = Weights(picker);
    Engine::LogCapture log;
    const std::vector<int> ignoreAll{0, 1, 2};
    const int drawn = picker.PickWithIgnore(ignoreAll);
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 2);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{kFallbackError});
    EXPECT_EQ(Rewards(picker), rewardsBefore);
    EXPECT_EQ(Weights(picker), weightsBefore);
}

// A value type gives 0 and a pointer type gives nullptr. All four ways of drawing take the same
// logged path instead of reading a missing entry.
TEST(PseudoRandomData, DrawFromAPickerWithoutEntriesLogsAndReturnsTheDefault) {
    PseudoRandomData<uint8_t> bytes;
    bytes.SetRandom(5);
    PseudoRandomData<const int*> refs;
    Engine::LogCapture log;
    EXPECT_EQ(bytes.Pick(), 0);
    EXPECT_EQ(bytes.PickWithIgnore({}), 0);
    EXPECT_EQ(bytes.Pick(nullptr, {}), 0);
    EXPECT_EQ(refs.PickWithAllow({}), nullptr);
    EXPECT_EQ(log.Count(kFallbackError), 4);
}

// Which entries a filtered draw weighs, for each way of giving the lists. Entries are 0..4.
struct FilterCase {
    const char* name;
    // Names the overload under test, since an empty list alone does not tell which one is meant.
    enum class Form { Both, IgnoreOnly, AllowOnly } form;
    std::optional<std::vector<int>> allow;
    std::vector<int> ignore;
    std::vector<bool> weighed;
};

class PseudoRandomFilter : public ::testing::TestWithParam<FilterCase> {};

// The picker is new, so an entry's weight is above 0 exactly when this one draw included it. With
// base weights of 1, a weighed entry cannot come out as 0.
TEST_P(PseudoRandomFilter, WeighsExactlyThePassingEntries) {
    const FilterCase& c = GetParam();
    PseudoRandomData<int> picker = MakePicker({1, 1, 1, 1, 1}, kMarsagliaSeed);
    int drawn = -1;
    switch (c.form) {
        case FilterCase::Form::Both: drawn = picker.Pick(c.allow ? &*c.allow : nullptr, c.ignore); break;
        case FilterCase::Form::IgnoreOnly: drawn = picker.PickWithIgnore(c.ignore); break;
        case FilterCase::Form::AllowOnly: drawn = picker.PickWithAllow(*c.allow); break;
    }
    std::vector<bool> weighed;
    for (const auto& d : picker.entries()) weighed.push_back(d.calculatedBaseP > 0.0f);
    EXPECT_EQ(weighed, c.weighed);
    ASSERT_GE(drawn, 0);
    EXPECT_TRUE(c.weighed[drawn]);
}

// An empty allow list restricts nothing, just like a missing one. With both lists given, ignore is
// taken off allow: {1,2,4} without {2} leaves 1 and 4. The 9 in AllowForm matches no entry and has
// no effect.
INSTANTIATE_TEST_SUITE_P(
    Lists, PseudoRandomFilter,
    ::testing::Values(
        FilterCase{"NoAllowNoIgnore", FilterCase::Form::Both, std::nullopt, {}, {true, true, true, true, true}},
        FilterCase{"EmptyAllow", FilterCase::Form::Both, std::vector<int>{}, {}, {true, true, true, true, true}},
        FilterCase{"AllowAndIgnore", FilterCase::Form::Both, std::vector<int>{1, 2, 4}, {2}, {false, true, false, false, true}},
        FilterCase{"IgnoreOnlyInBoth", FilterCase::Form::Both, std::nullopt, {0, 3}, {false, true, true, false, true}},
        FilterCase{"IgnoreForm", FilterCase::Form::IgnoreOnly, std::nullopt, {4}, {true, true, true, true, false}},
        FilterCase{"AllowForm", FilterCase::Form::AllowOnly, std::vector<int>{3, 9}, {}, {false, false, false, true, false}},
        FilterCase{"EmptyAllowForm", FilterCase::Form::AllowOnly, std::vector<int>{}, {}, {true, true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pick() without arguments computes no weights itself. On a new picker they are all 0, so the last
// entry wins, while the other two are still charged with a miss.
TEST(PseudoRandomData, UnweighedPickReturnsTheLastEntry) {
    PseudoRandomData<int> picker = MakePicker({1, 1, 1}, kMarsagliaSeed);
    EXPECT_EQ(picker.Pick(), 2);
    EXPECT_THAT(Rewards(picker), ElementsAre(1, 1, 0));
}

TEST(PseudoRandomData, PickUsesTheWeightsOfTheLatestFilteredDraw) {
    PseudoRandomData<int> picker = MakePicker({1, 1, 1}, 0u);
    const std::vector<int> allowLast{2};
    EXPECT_EQ(picker.PickWithAllow(allowLast), 2);
    // Only entry 2 carries a weight; with every fraction 0 it is the first positive stretch.
    EXPECT_EQ(picker.Pick(), 2);
    // The misses come from the second draw alone: the first had entry 2 as its single candidate,
    // while Pick() treats all entries as candidates.
    EXPECT_THAT(Rewards(picker), ElementsAre(1, 1, 0));
}

TEST(PseudoRandomData, RemoveNumberRemovesOnlyTheFirstMatch) {
    PseudoRandomData<int> picker;
    picker.AddNumber(5, 1.0f);
    picker.AddNumber(7, 3.0f);
    picker.AddNumber(5, 2.0f);
    picker.RemoveNumber(5);
    ASSERT_EQ(picker.GetCount(), 2);
    EXPECT_EQ(picker.entries()[0].number, 7);
    EXPECT_EQ(picker.entries()[1].baseP, 2.0f);
    // Removing a number that is not present leaves the entries as they are.
    picker.RemoveNumber(42);
    EXPECT_EQ(picker.GetCount(), 2);
}

TEST(PseudoRandomData, NumberQueriesFollowEntryOrder) {
    PseudoRandomData<int> picker;
    picker.AddNumber(3, 1.0f);
    picker.AddNumber(1, 1.0f);
    // This view reads the entries when it is iterated, so it shows the 3 added later; the list
    // beside it is a snapshot.
    auto live = picker.GetNumbers();
    const std::vector<int> copy = picker.GetNumberList();
    picker.AddNumber(3, 1.0f);
    EXPECT_THAT(copy, ElementsAre(3, 1));
    EXPECT_THAT(std::vector<int>(live.begin(), live.end()), ElementsAre(3, 1, 3));
    EXPECT_TRUE(picker.HasNumber(1));
    EXPECT_FALSE(picker.HasNumber(2));
}

TEST(PseudoRandomData, ClearKeepsBonusAndGeneratorResetRewardZeroesMisses) {
    PseudoRandomData<int> picker = MakePicker(std::vector<float>(1000, 1.0f), 1u, 2.5f);
    const std::vector<int> nothing{-1};
    EXPECT_EQ(picker.PickWithAllow(nothing), 0);
    picker.Clear();
    EXPECT_EQ(picker.GetCount(), 0);
    EXPECT_EQ(picker.m_reward, 2.5f);
    for (int i = 0; i < 1000; ++i) picker.AddNumber(i, 1.0f);
    // With seed 1 the fallback indices begin 0, 15. Getting 15 here means Clear did not restart
    // the generator, which would have given 0 again.
    EXPECT_EQ(picker.PickWithAllow(nothing), 15);  // the generator went on where it was

    PseudoRandomData<int> misses = MakePicker({1, 1, 1}, 0u);
    misses.PickWithIgnore({});
    misses.ResetReward();
    EXPECT_THAT(Rewards(misses), ElementsAre(0, 0, 0));
}

TEST(PseudoRandomData, SetRandomAfterLazySeedingRestartsTheSequence) {
    PseudoRandomData<int> picker;
    for (int i = 0; i < 1000; ++i) picker.AddNumber(i, 1.0f);
    const std::vector<int> nothing{-1};
    picker.PickWithAllow(nothing);  // seeds itself from the clock
    // Setting the seed replaces the state left by the clock-seeded draw, so the known sequence
    // starts at its first index.
    picker.SetRandom(kMarsagliaSeed);
    EXPECT_EQ(picker.PickWithAllow(nothing), 168);
    EXPECT_EQ(picker.PickWithAllow(nothing), 581);
}

TEST(PseudoRandomData, ReferenceValuesCompareByIdentity) {
    // Both variables hold 1 but have different addresses. Were the pointed-to values compared,
    // ignoring &a would also drop &b and leave no candidate.
    const int a = 1, b = 1;
    PseudoRandomData<const int*> picker;
    picker.AddNumber(&a, 1.0f);
    picker.AddNumber(&b, 1.0f);
    picker.SetRandom(0);
    const std::vector<const int*> ignore{&a};
    EXPECT_EQ(picker.PickWithIgnore(ignore), &b);
    EXPECT_TRUE(picker.HasNumber(&b));
}

}  // namespace
