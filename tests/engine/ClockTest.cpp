/*
 * Checks how instants convert to and from their binary form and local calendar fields, then the
 * replaceable clock behind DateTime::Now. That clock is shared by the whole process, so the
 * fixture restores the system clock after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"

using namespace Engine;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { LocalClock::UseSystemClock(); }
};

TEST_F(ClockTest, BinaryDateIsTheTicksOfTheInstantMarkedLocal) {
    DateTime instant = DateTime::FromUnixSeconds(1577836800.0);  // 2020-01-01T00:00:00Z
    const int64_t kTicks2020 = 637134336000000000LL;
    // The top bit is the local mark. It makes the signed value negative, hence the unsigned
    // comparison.
    EXPECT_EQ(static_cast<uint64_t>(instant.ToBinary()), static_cast<uint64_t>(kTicks2020) | 0x8000000000000000ULL);
    EXPECT_EQ(DateTime::FromBinary(instant.ToBinary()), instant);
    EXPECT_EQ(DateTime::FromBinary(kTicks2020), instant);  // an unmarked value reads as the same instant
}

TEST_F(ClockTest, UnsetDateIsZero) {
    EXPECT_EQ(DateTime::MinValue().ToBinary(), 0);
    EXPECT_TRUE(DateTime::FromBinary(0).IsMin());
    EXPECT_FALSE(DateTime::FromUnixSeconds(0).IsMin());
}

TEST_F(ClockTest, InjectedClockIsFrozenAndAdvancedByTests) {
    DateTime start = DateTime::FromLocal(2024, 3, 1, 23, 59, 30);
    LocalClock::Set(start);
    EXPECT_EQ(DateTime::Now(), start);
    // 31 + 29 + 1 = 61.
    EXPECT_EQ(DateTime::Now().DayOfYear(), 61);  // a leap year
    // 30 of the 45 seconds reach midnight and 15 remain, so the date moves to March 2.
    LocalClock::Advance(45);
    EXPECT_EQ(DateTime::Now().SecondsSince(start), 45.0);
    LocalTime local = DateTime::Now().Local();
    EXPECT_EQ(local.month, 3);
    EXPECT_EQ(local.day, 2);
    EXPECT_EQ(local.hour, 0);
    EXPECT_EQ(local.second, 15);
    EXPECT_EQ(DateTime::Today(), DateTime::FromLocal(2024, 3, 2));
    EXPECT_EQ(DateTime::Now().ToString(), "2024-03-02 00:00:15");
}

TEST_F(ClockTest, SystemClockRunsWhenNotInjected) {
    EXPECT_FALSE(LocalClock::IsOverridden());
    double now = DateTime::Now().ToUnixSeconds();
    // std::time drops fractions, so the two readings can differ by almost a second.
    EXPECT_NEAR(now, static_cast<double>(std::time(nullptr)), 2.0);
}

}  // namespace
