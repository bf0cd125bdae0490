/*
 * Tests the app's launch, play-day, online-time and first-day counters and the file that holds one
 * day's online time. A test starts the manager, moves the clock or runs long frames, and compares
 * the stored counters and the attribution tokens sent. Two kinds of time are kept apart:
 * LocalClock decides dates and the hours since the install, while frame time and direct
 * UpdateOnlineTime() calls feed the online seconds. Tests of a later run save, restart, set the
 * clock and only then start the manager again, because the start is what compares the dates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/AppStatisticManager.h"
#include "data/DataSave2.h"
#include "data/GameOnlineSystem.h"
#include "data/GameStorage.h"
#include "data/GameSystemManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

using Engine::DateTime;
using Engine::LocalClock;

class AppStatisticTest : public Testing::AnalyticsTest {
protected:
    /// One start of the app: the manager comes up in the boot scene.
    AppStatisticManager& Start() {
        // Adding the component is what registers the instance returned here, and the start-up
        // counting has been done by the time this returns.
        Engine::GameObject::Create("AppStatisticManager")->AddComponent<AppStatisticManager>();
        return *AppStatisticManager::Instance();
    }
    /// Saves the record, ends the run and starts a new one on the same data.
    void SaveAndRestart() {
        // The save has to come before Restart(), as the next run sees only what was stored.
        GameSystemManager::Instance().CollectAndSaveData(true);
        Restart();
        // The new run needs a host again, and m_host must point to it. Its call list is empty, so
        // Sent() and Attribution() cover the new run only.
        m_host = &TestSupport::RecordingPlatformSupport::Install();
    }
    // Looked up on every call, so it also gives the right record after a restart. Call it only
    // after Start(), since the pointer is not checked.
    GameStorage::AppStatisticData& Counters() { return *GameStorage::GetData().appStatisticData; }
    int Sent(const std::string& token) const {
        const auto tokens = Attribution();
        return static_cast<int>(std::count(tokens.begin(), tokens.end(), token));
    }
    /// Runs frames of `seconds` each.
    static void Frames(int count, float seconds) {
        // Sets the length of a frame by hand, so ten minutes take 600 frames of one second and no
        // real waiting.
        Engine::Runtime::SetManualDelta(seconds);
        Engine::Runtime::RunFrames(count);
    }
};

TEST_F(AppStatisticTest, FirstStartSetsTheInstallDateToNowWithOneLaunchAndNoPlayDays) {
    AppStatisticManager& stats = Start();
    // The clock is frozen, so Now() gives the same value here as it did in the start, and exact
    // equality holds.
    EXPECT_EQ(stats.GetInstallationDate(), DateTime::Now());
    EXPECT_EQ(Counters().appInstallDate, DateTime::Now().ToBinary());
    EXPECT_EQ(stats.GetLaunchCount(), 1);
    EXPECT_TRUE(stats.IsNewPlayer());
    EXPECT_EQ(stats.GetPlayDays(), 0);
    EXPECT_EQ(GameStorage::GetData().playDate, DateTime::Now().ToBinary());
    ASSERT_NE(GameStorage::GetData().promotionData, nullptr);
}

TEST_F(AppStatisticTest, LaterStartsCountLaunchesAndWholeCalendarDaysSinceTheInstall) {
    LocalClock::Set(DateTime::FromLocal(2024, 2, 14, 23, 30, 0));
    Start();
    SaveAndRestart();
    // Half an hour later, but on the next calendar date: one play day.
    LocalClock::Set(DateTime::FromLocal(2024, 2, 15, 0, 0, 0));
    AppStatisticManager& second = Start();
    EXPECT_EQ(second.GetLaunchCount(), 2);
    EXPECT_FALSE(second.IsNewPlayer());
    EXPECT_EQ(second.GetPlayDays(), 1);
    // The second start keeps the first install date. Only a clock set back before it moves it.
    EXPECT_EQ(second.GetInstallationDate(), DateTime::FromLocal(2024, 2, 14, 23, 30, 0));
}

// The name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores.
struct DayCase {
    const char* name;
    DateTime secondStart;
    bool newDay;
};

class AppStatisticDayTest : public AppStatisticTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(AppStatisticDayTest, TodayCountersStartAgainOnlyOnAnotherCalendarDate) {
    Start();
    // The values all differ, so a counter that took over another one's value would be noticed.
    Counters().onlineTimeToday = 30.0f;
    Counters().watchVideoToday = 2;
    Counters().passLevelToday = 3;
    Counters().useInGameBoosterToday = 4;
    Counters().passLevelWithin24h = 5;
    SaveAndRestart();
    LocalClock::Set(GetParam().secondStart);
    Start();
    const bool kept = !GetParam().newDay;
    EXPECT_EQ(Counters().onlineTimeToday, kept ? 30.0f : 0.0f);
    EXPECT_EQ(Counters().watchVideoToday, kept ? 2 : 0);
    EXPECT_EQ(Counters().passLevelToday, kept ? 3 : 0);
    EXPECT_EQ(Counters().useInGameBoosterToday, kept ? 4 : 0);
    EXPECT_EQ(Counters().passLevelWithin24h, 5);  // not a "today" counter
}

// The last case falls on the same day and month, and even the same day of the year, as the first
// start. It fails if the year is left out of the comparison.
INSTANTIATE_TEST_SUITE_P(
    Dates, AppStatisticDayTest,
    ::testing::Values(DayCase{"SameDateLater", DateTime::FromLocal(2024, 2, 14, 23, 59, 0), false},
                      DayCase{"NextMorning", DateTime::FromLocal(2024, 2, 15, 6, 0, 0), true},
                      DayCase{"SameDayAndMonthOneYearLater", DateTime::FromLocal(2025, 2, 14, 12, 0, 0), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the move the time since the install would be negative. Afterwards the play days count
// from the new date and are 0.
TEST_F(AppStatisticTest, AClockSetBackBeforeTheInstallMovesTheInstallDateToNow) {
    Start();
    SaveAndRestart();
    const DateTime earlier = DateTime::FromLocal(2024, 1, 1, 8, 0, 0);
    LocalClock::Set(earlier);
    AppStatisticManager& stats = Start();
    EXPECT_EQ(stats.GetInstallationDate(), earlier);
    EXPECT_EQ(Counters().appInstallDate, earlier.ToBinary());
    EXPECT_EQ(stats.GetPlayDays(), 0);
}

TEST_F(AppStatisticTest, OnlineTimeIsAddedOnlyInStepsOfFiveSeconds) {
    Start();
    Frames(4, 1.0f);  // 4 s of short frames: nothing yet
    EXPECT_EQ(Counters().onlineTime, 0.0f);
    Frames(1, 1.0f);  // 5 s built up: the whole step at once
    EXPECT_FLOAT_EQ(Counters().onlineTime, 5.0f);
    EXPECT_FLOAT_EQ(Counters().onlineTimeToday, 5.0f);
    EXPECT_FLOAT_EQ(Counters().onlineTimeWithin24h, 5.0f);
    EXPECT_FLOAT_EQ(Counters().onlineTimeWithin48h, 5.0f);
    // One long frame passes the five seconds by itself and is added in full: 5 + 7.5 = 12.5, not
    // rounded down to a multiple of five.
    Frames(1, 7.5f);
    EXPECT_FLOAT_EQ(Counters().onlineTime, 12.5f);
}

// After 30 hours the first day is over but the first two are not. After 30 + 20 = 50 hours both
// are, and only the total goes on, from 5 to 10 s.
TEST_F(AppStatisticTest, ThirtyHoursAfterTheInstallTimeCountsForTheFirstTwoDaysOnly) {
    AppStatisticManager& stats = Start();
    LocalClock::Advance(30 * 3600.0);
    stats.UpdateOnlineTime(5.0f);
    EXPECT_FLOAT_EQ(Counters().onlineTimeWithin48h, 5.0f);
    EXPECT_EQ(Counters().onlineTimeWithin24h, 0.0f);
    LocalClock::Advance(20 * 3600.0);
    stats.UpdateOnlineTime(5.0f);
    EXPECT_FLOAT_EQ(Counters().onlineTimeWithin48h, 5.0f);
    EXPECT_FLOAT_EQ(Counters().onlineTime, 10.0f);
}

TEST_F(AppStatisticTest, ALostLevelCountsLikeAWonOne) {
    AppStatisticManager& stats = Start();
    stats.OnPassLevel("level-1", true);
    stats.OnPassLevel("level-2", false);
    EXPECT_EQ(Counters().passLevelToday, 2);
    EXPECT_EQ(Counters().passLevelWithin24h, 2);
    // The test data has entries for 1 and 5 levels, so the first level sends a token and the
    // second sends none.
    EXPECT_EQ(Sent("passLevels_1"), 1);
    EXPECT_EQ(Sent("passLevelsWithin24_1"), 1);
    LocalClock::Advance(25 * 3600.0);
    stats.OnPassLevel("level-3", false);
    // The clock now reads 15 February, yet today's counter goes on to 3: a new date does not reset
    // it while the run continues. The 24-hour counter has stopped at 2.
    EXPECT_EQ(Counters().passLevelToday, 3);
    EXPECT_EQ(Counters().passLevelWithin24h, 2);
}

TEST_F(AppStatisticTest, RewardedVideosCountTodayAndInTheFirstDay) {
    AppStatisticManager& stats = Start();
    stats.OnClickWatchRewardVideo("shop");
    EXPECT_TRUE(Counters().watchVideoOrUseCoinSpinWithin24);
    EXPECT_EQ(Counters().watchVideoWithin24, 1);
    EXPECT_EQ(Counters().watchVideoToday, 1);
    // The first-day tokens go out before the general one. After 25 hours only the general one is
    // left, numbered 2 because today's count went on.
    EXPECT_EQ(Attribution(), (std::vector<std::string>{"watchVideoOrUseCoinSpinWithin24", "watchVideoWithin24_1",
                                                       "watchVideo_1"}));
    ClearReceived();
    LocalClock::Advance(25 * 3600.0);
    stats.OnClickWatchRewardVideo("spin");
    EXPECT_EQ(Counters().watchVideoWithin24, 1);
    EXPECT_EQ(Counters().watchVideoToday, 2);
    EXPECT_EQ(Attribution(), (std::vector<std::string>{"watchVideo_2"}));
}

// The two results are separate because a video spin is sent as a spin but does not set the
// first-day flag. A free spin does neither.
struct SpinCase {
    const char* name;
    ConsumeSourceType source;
    bool setsFirstDayFlag;
    bool sendsSpin;
};

class AppStatisticSpinTest : public AppStatisticTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(AppStatisticSpinTest, OnlyACoinSpinSetsTheFirstDayFlagAndCoinOrVideoSpinsAreSent) {
    Start().OnSpin(GetParam().source);
    EXPECT_EQ(Counters().watchVideoOrUseCoinSpinWithin24, GetParam().setsFirstDayFlag);
    EXPECT_EQ(Sent("watchVideoOrUseCoinSpinWithin24"), GetParam().setsFirstDayFlag ? 1 : 0);
    EXPECT_EQ(Sent("spinWithCoinOrVideo"), GetParam().sendsSpin ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, AppStatisticSpinTest,
                         ::testing::Values(SpinCase{"Coin", ConsumeSourceType::Coin, true, true},
                                           SpinCase{"Video", ConsumeSourceType::Video, false, true},
                                           SpinCase{"Free", ConsumeSourceType::Free, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStatisticTest, FirstDayFlagsAreSetOnceAndTheirEverydayEventsAlwaysGo) {
    AppStatisticManager& stats = Start();
    stats.OnBuyBooster();
    stats.OnReviveWithCoin();
    stats.OnCheckIn();
    EXPECT_TRUE(Counters().buyInGameBoosterWithCoinWithin24);
    EXPECT_TRUE(Counters().reviveWithCoinWithin24);
    EXPECT_TRUE(Counters().checkInWithin24);
    // On the first day every action sends two tokens, the first-day one and then its everyday one.
    EXPECT_EQ(Attribution(), (std::vector<std::string>{"buyInGameBoosterWithCoinWithin24", "buyInGameBoosterWithCoin",
                                                       "reviveWithCoinWithin24", "reviveWithCoin", "checkInWithin24",
                                                       "checkIn"}));
}

TEST_F(AppStatisticTest, BoostersUsedAfterTheFirstDayCountOnlyToday) {
    AppStatisticManager& stats = Start();
    stats.OnUseBooster();
    // One second past 24 hours is just outside the first day.
    LocalClock::Advance(24 * 3600.0 + 1.0);
    stats.OnUseBooster();
    EXPECT_EQ(Counters().useInGameBoosterWithin24, 1);
    EXPECT_EQ(Counters().useInGameBoosterToday, 2);
    EXPECT_EQ(Sent("useInGameBoosterWithin24_1"), 1);
    EXPECT_EQ(Sent("useInGameBooster_1"), 1);
}

TEST_F(AppStatisticTest, LosingFocusHandsTheOnlineTimesToTheTracker) {
    AppStatisticManager& stats = Start();
    // Six minutes pass the 5-minute entry of the three lists but not the 10-minute one, so one
    // token per list is sent.
    stats.UpdateOnlineTime(6 * 60.0f);
    stats.TrackOnLoseFocus();
    EXPECT_EQ(Attribution(), (std::vector<std::string>{"singleDayOnlineTimes_5", "onlineTimesWithin24Hours_5",
                                                       "onlineTimesWithin48Hours_5"}));
}

// The flag is checked in the stored record as well as through the manager, which shows that it is
// saved with the promotion data and not kept in the manager alone.
TEST_F(AppStatisticTest, ThePromotionReminderFlagLivesInThePromotionRecord) {
    AppStatisticManager& stats = Start();
    stats.SetDontRemindAgainForPromotion(true);
    EXPECT_TRUE(GameStorage::GetData().promotionData->dontRemindAgainForPromotionIsCheck);
    EXPECT_TRUE(stats.IsDontRemindAgainForPromotionChecked());
    stats.AddShopCloseCountInLevelMap();
    stats.AddShopCloseCountInLevelMap();
    EXPECT_EQ(stats.GetShopCloseCountInLevelMap(), 2);
}

class GameOnlineSystemTest : public AppStatisticTest {
protected:
    // A day's file is named after the day of the year alone: 14 February is "Morvu_Online/45".
    std::string DayFile(int day) const { return DataFile("Morvu_Online/" + std::to_string(day)); }
};

TEST_F(GameOnlineSystemTest, TheDayFileKeepsTheDaysSecondsOnlineWithItsFourKeys) {
    GameOnlineSystem& online = GameOnlineSystem::Instance();
    EXPECT_EQ(online.dayOfYear(), 45);
    // 120 frames of half a second make the 60 s expected below.
    Frames(120, 0.5f);
    online.UpdateOnlineTime();
    EXPECT_NEAR(online.m_onlineTimeSingleDay, 60.0f, 0.01f);
    auto file = DataSave2::Load(DayFile(45), false);
    ASSERT_NE(file, nullptr);
    // The default of -1 differs from any real time, so a missing key cannot pass as a stored
    // value. For the other three keys this tells a stored 0 from no entry.
    EXPECT_NEAR(file->GetValue("onlineTime_SD", -1.0f), 60.0f, 0.01f);
    for (const char* key : {"level_onlineTime_SD", "classic_onlineTime_SD", "gravity_onlineTime_SD"}) {
        EXPECT_TRUE(file->HasKey(key)) << key;
        EXPECT_EQ(file->GetValue(key, -1.0f), 0.0f) << key;
    }
}

TEST_F(GameOnlineSystemTest, ANewRunGoesOnFromTheDaysFileAndDeletesOtherDays) {
    auto old = DataSave2::Create(DayFile(44));
    old->SetValue("onlineTime_SD", 99.0f);
    old->Save();
    auto today = DataSave2::Create(DayFile(45));
    today->SetValue("onlineTime_SD", 30.0f);
    today->SetValue("level_onlineTime_SD", 12.0f);
    today->Save();
    today->Save();  // nothing changed: no second write, so no ".old" copy yet
    // The backup copy beside today's file must survive the clean-up, although its name is not just
    // the day number.
    WriteFile(DayFile(45) + ".old", "{}");
    Engine::LogCapture log;
    // The files above are written before this first call to Instance(), which reads today's times
    // and deletes the file of day 44.
    GameOnlineSystem& online = GameOnlineSystem::Instance();
    EXPECT_EQ(online.m_onlineTimeSingleDay, 30.0f);
    EXPECT_EQ(online.m_levelModeOnlineTimeSingleDay, 12.0f);
    EXPECT_TRUE(log.Contains("delete old file " + DayFile(44)));
    EXPECT_FALSE(Exists(DayFile(44)));
    EXPECT_TRUE(Exists(DayFile(45)));
    EXPECT_TRUE(Exists(DayFile(45) + ".old"));
}

TEST_F(GameOnlineSystemTest, ASceneChangeWritesTheFileAndSendsTheDaysTimes) {
    Start();  // a new player
    GameOnlineSystem::Instance();
    // 600 s are ten minutes, so the 5- and 10-minute entries are due and the 15-minute one is not.
    // In the new-player list 15 stands before 10, and 10 must still be found.
    Frames(600, 1.0f);  // ten minutes
    // Drops what the start and the frames have sent, so the list below shows the scene change
    // alone.
    ClearReceived();
    Engine::SceneManager::Register("Next", [](Engine::Scene&) {});
    // Changing the active scene is the trigger: it makes the online system write its file and
    // report the day's times.
    Engine::SceneManager::SetActiveScene(Engine::SceneManager::LoadSceneImmediate("Next"));
    EXPECT_EQ(Attribution(),
              (std::vector<std::string>{"singleDayOnlineTimes_5", "singleDayOnlineTimes_10",
                                        "singleDayOnlineTimesForNewPlayer_5", "singleDayOnlineTimesForNewPlayer_10"}));
    auto file = DataSave2::Load(DayFile(45), false);
    ASSERT_NE(file, nullptr);
    EXPECT_NEAR(file->GetValue("onlineTime_SD", 0.0f), 600.0f, 1.0f);
}

TEST_F(GameOnlineSystemTest, LosingFocusWritesTheFile) {
    GameOnlineSystem::Instance();
    Frames(10, 1.0f);
    Engine::Input::Inject({Engine::InputEventType::FocusLost});
    // The injected event is only queued. It takes a frame to deliver it to the online system.
    Engine::Runtime::RunFrames(1);
    auto file = DataSave2::Load(DayFile(45), false);
    ASSERT_NE(file, nullptr);
    // Ten seconds were run. The bound of 9 leaves room for the frame at either end.
    EXPECT_GT(file->GetValue("onlineTime_SD", 0.0f), 9.0f);
}

}  // namespace
}  // namespace Morvu
