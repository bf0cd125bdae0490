/*
 * Checks the time, text and platform helpers, mostly through tables of named cases. Helpers that
 * depend on the current date run against a local clock fixed to one moment, so results such as
 * "the first Saturday in June" stay the same on whichever day the tests run. Clock and platform
 * are process-wide settings, so the fixtures put them back after each test. Bad input is checked
 * through the captured log as well as the returned value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/GameUtility.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"

namespace {

using Morvu::GameUtility;

// The local clock reads 2024-05-10 12:34:56.250 in every test here.
class GameUtilityClock : public ::testing::Test {
protected:
    // The quarter second makes the clock's seconds 56.25, so the time tests notice if the fraction
    // is lost.
    void SetUp() override { Engine::LocalClock::Set(Engine::DateTime::FromLocal(2024, 5, 10, 12, 34, 56).AddSeconds(0.25)); }
    void TearDown() override { Engine::LocalClock::UseSystemClock(); }
};

struct AlignCase {
    const char* name;
    float time;
    float expected;
};

class GameUtilityAlignTime : public GameUtilityClock, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(GameUtilityAlignTime, MovesOntoTheClocksSecond) {
    EXPECT_FLOAT_EQ(GameUtility::AlignTime(GetParam().time), GetParam().expected);
}

// A positive time is brought to a whole minute and the clock's 56.25 seconds are added. 65.5 goes
// to 60 and so does 59.2, while 1 goes to 0, which fits rounding to the nearest minute and not
// cutting off. Zero and negative times come back unchanged.
INSTANTIATE_TEST_SUITE_P(Times, GameUtilityAlignTime,
                         ::testing::Values(AlignCase{"SixtyFiveAndAHalf", 65.5f, 60 + 56.25f},
                                           AlignCase{"JustBelowAMinute", 59.2f, 60 + 56.25f},
                                           AlignCase{"WholeMinutes", 120.0f, 120 + 56.25f},
                                           AlignCase{"OneSecond", 1.0f, 56.25f},
                                           AlignCase{"Zero", 0.0f, 0.0f},
                                           AlignCase{"Negative", -3.5f, -3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameUtilityClock, AlignDateKeepsTheDate) {
    const Engine::DateTime date = Engine::DateTime::FromLocal(2023, 2, 3, 4, 5, 6);
    EXPECT_EQ(GameUtility::AlignDate(date), date);
}

// `month` is the argument; the other three are the date expected for it while the clock reads May
// 2024.
struct HolidayCase {
    int month;
    int year, expectedMonth, day;
};

class GameUtilityFirstHoliday : public GameUtilityClock, public ::testing::WithParamInterface<HolidayCase> {};

TEST_P(GameUtilityFirstHoliday, IsTheFirstSaturday) {
    const HolidayCase& c = GetParam();
    const Engine::LocalTime day = GameUtility::GetFirstHolidayInMonth(c.month).Local();
    EXPECT_EQ(day.year, c.year);
    EXPECT_EQ(day.month, c.expectedMonth);
    EXPECT_EQ(day.day, c.day);
    // Weekdays count from Sunday as 0, so 6 is Saturday.
    EXPECT_EQ(day.dayOfWeek, 6);
    EXPECT_EQ(day.hour, 0);
}

// March has already passed by the clock's date but still gives 2024, so the year does not roll
// over for past months. 13 means January of the next year, and 14 gives that same January, not
// February.
INSTANTIATE_TEST_SUITE_P(Months, GameUtilityFirstHoliday,
                         ::testing::Values(HolidayCase{6, 2024, 6, 1}, HolidayCase{9, 2024, 9, 7},
                                           HolidayCase{3, 2024, 3, 2}, HolidayCase{13, 2025, 1, 4},
                                           HolidayCase{14, 2025, 1, 4}));

// Month 0 is logged as one error and treated as January of the current year, unlike 13, which
// moves to the next year without being covered by this fallback check.
TEST_F(GameUtilityClock, FirstHolidayOfANonMonthIsReportedAndUsesJanuary) {
    Engine::LogCapture log;
    const Engine::LocalTime day = GameUtility::GetFirstHolidayInMonth(0).Local();
    EXPECT_EQ(day.year, 2024);
    EXPECT_EQ(day.month, 1);
    EXPECT_EQ(day.day, 6);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
}

struct FormatCase {
    const char* name;
    double seconds;
    const char* expected;
};

class GameUtilityFormattedDate : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GameUtilityFormattedDate, Formats) {
    EXPECT_EQ(GameUtility::GetFormattedDate(GetParam().seconds), GetParam().expected);
}

// From one day up the result is a number of days, rounded up: 90000 s is a day and an hour and
// gives "2Days", while exactly 86400 s stays "1Days". Below a day it is hours, minutes and seconds
// with the fraction cut off, so 86399.5 s gives "23:59:59" and does not tip over into a day.
// Negative spans count as zero.
INSTANTIATE_TEST_SUITE_P(Spans, GameUtilityFormattedDate,
                         ::testing::Values(FormatCase{"Zero", 0, "00:00:00"}, FormatCase{"Negative", -5, "00:00:00"},
                                           FormatCase{"OneDayOneHour", 86400 + 3600, "2Days"},
                                           FormatCase{"ExactlyOneDay", 86400, "1Days"},
                                           FormatCase{"ThreeDays", 3 * 86400, "3Days"},
                                           FormatCase{"HoursMinutesSeconds", 23 * 3600 + 5 * 60 + 9, "23:05:09"},
                                           FormatCase{"JustBelowADay", 86399.5, "23:59:59"},
                                           FormatCase{"FractionOfASecond", 59.9, "00:00:59"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PriceCase {
    const char* name;
    const char* price;
    const char* symbol;
};

class GameUtilityCurrencySymbol : public ::testing::TestWithParam<PriceCase> {};

TEST_P(GameUtilityCurrencySymbol, IsTheLeadingNonDigitBeforeADigitOrPoint) {
    // The expected symbol is wrapped in an optional so that a readable price without a symbol,
    // which gives an empty string, is told apart from an unreadable one, which gives no value.
    EXPECT_EQ(GameUtility::GetCurrencySymbolFromPrice(GetParam().price), std::optional<std::string>(GetParam().symbol));
}

// The symbol has to be a single leading character followed directly by a digit or a point.
// "US$1.99" fails because "S" follows the "U", and "$" alone fails because nothing follows. The
// euro and pound signs take several bytes in UTF-8, so these cases also check that whole
// characters are read, not bytes.
INSTANTIATE_TEST_SUITE_P(Prices, GameUtilityCurrencySymbol,
                         ::testing::Values(PriceCase{"Dollar", "$1.99", "$"}, PriceCase{"Euro", "\u20ac0,99", "\u20ac"},
                                           PriceCase{"PoundBeforePoint", "\u00a3.5", "\u00a3"},
                                           PriceCase{"SymbolAfter", "1.99 \u20ac", ""},
                                           PriceCase{"StartsWithPoint", ".99", ""},
                                           PriceCase{"TwoLetterPrefix", "US$1.99", ""},
                                           PriceCase{"SymbolAlone", "$", ""}, PriceCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameUtility, UnreadablePriceIsReportedAndHasNoSymbol) {
    Engine::LogCapture log;
    // The byte 0xff cannot occur in valid UTF-8. The literal is split because a hex escape takes
    // in as many hex digits as follow, and "\xff1" would be read as one oversized character.
    EXPECT_EQ(GameUtility::GetCurrencySymbolFromPrice("\xff" "1.99"), std::nullopt);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
}

struct PlatformCase {
    Engine::PlatformProfile profile;
    bool isPC;
};

class GameUtilityIsPC : public ::testing::TestWithParam<PlatformCase> {
protected:
    // The platform is global, so without this the last profile set here would carry over into
    // later tests.
    void TearDown() override { Engine::Application::setPlatform(Engine::PlatformProfile::Desktop); }
};

TEST_P(GameUtilityIsPC, FollowsThePlatformProfile) {
    Engine::Application::setPlatform(GetParam().profile);
    EXPECT_EQ(GameUtility::IsPC(), GetParam().isPC);
}

// The editor counts as a PC like the desktop; both phone profiles do not.
INSTANTIATE_TEST_SUITE_P(Profiles, GameUtilityIsPC,
                         ::testing::Values(PlatformCase{Engine::PlatformProfile::Desktop, true},
                                           PlatformCase{Engine::PlatformProfile::Editor, true},
                                           PlatformCase{Engine::PlatformProfile::Android, false},
                                           PlatformCase{Engine::PlatformProfile::IPhone, false}));

}  // namespace
