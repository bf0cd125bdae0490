/*
 * Drives the shared AdjustTracker through its moments and compares the tokens that reach the
 * recorded host calls, as Attribution() reports them, with those expected. Three rules run through
 * the cases: a token goes out at each call, once ever, or once a day, with marks held in memory
 * and written by Save to Event_default or to a file named after the day of the year. Data and
 * files that the tracker should start from are put in place before the first Tracker() call.
 * NextDay moves the clock, and m_calls is cleared where a later phase needs a record of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/AdjustTracker.h"
#include "data/DataSave2.h"
#include "engine/core/Log.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Strings = std::vector<std::string>;

// How often a moment's tokens may go out. Two calls on one day and one on the next give 3 sends
// for EveryTime, 2 for OnceADay and 1 for OnceEver.
enum class Mode { EveryTime, OnceEver, OnceADay };

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::EveryTime: return "every time";
        case Mode::OnceEver: return "once ever";
        case Mode::OnceADay: return "once a day";
    }
    return "";
}

class AdjustTrackerTest : public Testing::AnalyticsTest {
protected:
    // Asks for the instance at each use and keeps no reference, so a test that calls Restart()
    // goes on with whatever instance is current. The first call in a test also matters by itself:
    // it runs the start-up work, such as the removal of old day files, which is why some tests
    // call it as a bare statement.
    static AdjustTracker& Tracker() { return AdjustTracker::Instance(); }
    std::string AdjustFile(const std::string& name) const { return DataFile("Morvu_adjust/" + name); }
    int Sent(const std::string& token) const {
        const auto tokens = Attribution();
        return static_cast<int>(std::count(tokens.begin(), tokens.end(), token));
    }
    // Moves the local clock and tells the tracker nothing; it has to notice the new day by itself
    // at its next call.
    static void NextDay() { Engine::LocalClock::Advance(24 * 3600.0); }
};

/// A moment with one token of its own.
struct SingleTokenMoment {
    const char* operation;
    std::function<void(AdjustTracker&)> call;
    // Has to be unlike every other token in the table, because all moments run into one record and
    // are told apart only by this text.
    const char* token;
    Mode mode;
};

// One row for each moment that sends a single fixed token. The token is not always the operation's
// name: TrackDisplayCheckInPanelWithVideo sends displayCheckInWithDoubleVideo. Names are no guide
// to the mode either: BuyFiveBubbleOnReviveOnce and CanBuyPiggyBankOnce go out at every call,
// while TrackCheckIn is held to once a day.
const SingleTokenMoment kSingleTokenMoments[] = {
    {"TrackPlayerFail", [](AdjustTracker& t) { t.TrackPlayerFail(); }, "playerFail", Mode::EveryTime},
    {"TrackWatchVideoEveryTime", [](AdjustTracker& t) { t.TrackWatchVideoEveryTime(); }, "watchVideoEveryTime", Mode::EveryTime},
    {"TrackWatchVideoToday", [](AdjustTracker& t) { t.TrackWatchVideoToday(); }, "watchVideoToday", Mode::OnceADay},
    {"TrackWatchInterstitialEveryTime", [](AdjustTracker& t) { t.TrackWatchInterstitialEveryTime(); }, "watchInterstitialEveryTime", Mode::EveryTime},
    {"TrackWatchInterstitialToday", [](AdjustTracker& t) { t.TrackWatchInterstitialToday(); }, "watchInterstitialToday", Mode::OnceADay},
    {"TrackFirstTimeLaunchGame", [](AdjustTracker& t) { t.TrackFirstTimeLaunchGame(); }, "firstTimeLaunchGame", Mode::OnceEver},
    {"TrackFirstTimeEnterMenuScene", [](AdjustTracker& t) { t.TrackFirstTimeEnterMenuScene(); }, "firstTimeEnterMenuScene", Mode::OnceEver},
    {"TrackFirstTimeClickPlayInMenuScene", [](AdjustTracker& t) { t.TrackFirstTimeClickPlayInMenuScene(); }, "firstTimeClickPlayInMenuScene", Mode::OnceEver},
    {"TrackFirstTimeEnterLevelScene", [](AdjustTracker& t) { t.TrackFirstTimeEnterLevelScene(); }, "firstTimeEnterLevelScene", Mode::OnceEver},
    {"TrackFirstTimeEnterLevel_1", [](AdjustTracker& t) { t.TrackFirstTimeEnterLevel_1(); }, "firstTimeEnterLevel_1", Mode::OnceEver},
    {"TrackDisplayCheckIn", [](AdjustTracker& t) { t.TrackDisplayCheckIn(); }, "displayCheckIn", Mode::EveryTime},
    {"TrackDisplayCheckInPanelWithVideo", [](AdjustTracker& t) { t.TrackDisplayCheckInPanelWithVideo(); }, "displayCheckInWithDoubleVideo", Mode::EveryTime},
    {"ClickCheckInPanelVideo", [](AdjustTracker& t) { t.ClickCheckInPanelVideo(); }, "clickCheckInDoubleVideo", Mode::EveryTime},
    {"TrackCheckInWithin24", [](AdjustTracker& t) { t.TrackCheckInWithin24(); }, "checkInWithin24", Mode::OnceEver},
    {"TrackCheckIn", [](AdjustTracker& t) { t.TrackCheckIn(); }, "checkIn", Mode::OnceADay},
    {"TrackDisplayShopPanel", [](AdjustTracker& t) { t.TrackDisplayShopPanel(); }, "displayShopPanel", Mode::EveryTime},
    {"TrackDisplayShopPanelWithVideo", [](AdjustTracker& t) { t.TrackDisplayShopPanelWithVideo(); }, "displayShopPanelWithVideo", Mode::EveryTime},
    {"TrackClickShopPanelVideo", [](AdjustTracker& t) { t.TrackClickShopPanelVideo(); }, "clickShopPanelVideo", Mode::EveryTime},
    {"DisplayLivesShopWithVideo", [](AdjustTracker& t) { t.DisplayLivesShopWithVideo(); }, "displayLivesShopWithAddLifeVideo", Mode::EveryTime},
    {"ClickLivesShopVideo", [](AdjustTracker& t) { t.ClickLivesShopVideo(); }, "clickLivesShopAddLiveVideo", Mode::EveryTime},
    {"DisplayFreeRewardWithFreeCoin", [](AdjustTracker& t) { t.DisplayFreeRewardWithFreeCoin(); }, "displayFreeRewardWithFreeCoin", Mode::EveryTime},
    {"DisplayFreeRewardWithVideo", [](AdjustTracker& t) { t.DisplayFreeRewardWithVideo(); }, "displayFreeRewardWithVideo", Mode::EveryTime},
    {"DisplayFreeRewardRank1WithVideo", [](AdjustTracker& t) { t.DisplayFreeRewardRank1WithVideo(); }, "displayFreeRewardRank1WithVideo", Mode::EveryTime},
    {"DisplayFreeRewardRank2WithVideo", [](AdjustTracker& t) { t.DisplayFreeRewardRank2WithVideo(); }, "displayFreeRewardRank2WithVideo", Mode::EveryTime},
    {"DisplayFreeRewardRank3WithVideo", [](AdjustTracker& t) { t.DisplayFreeRewardRank3WithVideo(); }, "displayFreeRewardRank3WithVideo", Mode::EveryTime},
    {"ClickFreeRewardFreeCoin", [](AdjustTracker& t) { t.ClickFreeRewardFreeCoin(); }, "clickFreeRewardFreeCoin", Mode::EveryTime},
    {"ClickFreeRewardRank1WithVideo", [](AdjustTracker& t) { t.ClickFreeRewardRank1WithVideo(); }, "clickFreeRewardRank1Video", Mode::EveryTime},
    {"ClickFreeRewardRank2WithVideo", [](AdjustTracker& t) { t.ClickFreeRewardRank2WithVideo(); }, "clickFreeRewardRank2Video", Mode::EveryTime},
    {"ClickFreeRewardRank3WithVideo", [](AdjustTracker& t) { t.ClickFreeRewardRank3WithVideo(); }, "clickFreeRewardRank3Video", Mode::EveryTime},
    {"TrackSpinWithCoinOrVideo", [](AdjustTracker& t) { t.TrackSpinWithCoinOrVideo(); }, "spinWithCoinOrVideo", Mode::OnceADay},
    {"DisplaySpinFromLevelScene", [](AdjustTracker& t) { t.DisplaySpinFromLevelScene(); }, "displaySpinFromLevelScene", Mode::EveryTime},
    {"DisplaySpinWithVideoInLevelScene", [](AdjustTracker& t) { t.DisplaySpinWithVideoInLevelScene(); }, "displaySpinWheelWithVideoInLevelScene", Mode::EveryTime},
    {"ClickSpinVideoInLevelScene", [](AdjustTracker& t) { t.ClickSpinVideoInLevelScene(); }, "clickSpinWheelVideoInLevelScene", Mode::EveryTime},
    {"DisplaySpinFromGameScene", [](AdjustTracker& t) { t.DisplaySpinFromGameScene(); }, "displaySpinFromGameScene", Mode::EveryTime},
    {"DisplaySpinWithVideoInGameScene", [](AdjustTracker& t) { t.DisplaySpinWithVideoInGameScene(); }, "displaySpinWheelWithVideoInGameScene", Mode::EveryTime},
    {"ClickSpinVideoInGameScene", [](AdjustTracker& t) { t.ClickSpinVideoInGameScene(); }, "clickSpinWheelVideoInGameScene", Mode::EveryTime},
    {"ClickSpinIconInGameScene", [](AdjustTracker& t) { t.ClickSpinIconInGameScene(); }, "clickSpinIconInGameScene", Mode::EveryTime},
    {"DisplaySpinPositive", [](AdjustTracker& t) { t.DisplaySpinPositive(); }, "displaySpinPositive", Mode::EveryTime},
    {"DisplaySpinWithVideoPositive", [](AdjustTracker& t) { t.DisplaySpinWithVideoPositive(); }, "displaySpinWithVideoPositive", Mode::EveryTime},
    {"ClickSpinVideoPositive", [](AdjustTracker& t) { t.ClickSpinVideoPositive(); }, "clickSpinVideoPositive", Mode::EveryTime},
    {"DisplayRevive", [](AdjustTracker& t) { t.DisplayRevive(); }, "displayRevive", Mode::EveryTime},
    {"DisplayReviveWithVideo", [](AdjustTracker& t) { t.DisplayReviveWithVideo(); }, "displayReviveWithVideo", Mode::EveryTime},
    {"ClickReviveVideo", [](AdjustTracker& t) { t.ClickReviveVideo(); }, "clickReviveVideo", Mode::EveryTime},
    {"TrackReviveWithCoinWithin24", [](AdjustTracker& t) { t.TrackReviveWithCoinWithin24(); }, "reviveWithCoinWithin24", Mode::OnceEver},
    {"TrackReviveWithCoin", [](AdjustTracker& t) { t.TrackReviveWithCoin(); }, "reviveWithCoin", Mode::OnceADay},
    {"ClickRetryInLose", [](AdjustTracker& t) { t.ClickRetryInLose(); }, "clickRetryInLose", Mode::EveryTime},
    {"ClickLoseVideo", [](AdjustTracker& t) { t.ClickLoseVideo(); }, "clickLoseVideo", Mode::EveryTime},
    {"DisplayLevelStart", [](AdjustTracker& t) { t.DisplayLevelStart(); }, "displayLevelStart", Mode::EveryTime},
    {"DisplayLevelStartWithVideo", [](AdjustTracker& t) { t.DisplayLevelStartWithVideo(); }, "displayLevelStartWithVideo", Mode::EveryTime},
    {"ClickLevelStartVideo", [](AdjustTracker& t) { t.ClickLevelStartVideo(); }, "clickLevelStartVideo", Mode::EveryTime},
    {"DisplayAdd3BubbleInGame", [](AdjustTracker& t) { t.DisplayAdd3BubbleInGame(); }, "displayAdd3BubbleInGame", Mode::EveryTime},
    {"ClickAdd3BubbleInGame", [](AdjustTracker& t) { t.ClickAdd3BubbleInGame(); }, "clickAdd3BubbleInGame", Mode::EveryTime},
    {"DisplayAdd5BubbleVideoOnStart", [](AdjustTracker& t) { t.DisplayAdd5BubbleVideoOnStart(); }, "displayAdd5BubbleVideoOnStart", Mode::EveryTime},
    {"ClickAdd5BubbleVideoOnStart", [](AdjustTracker& t) { t.ClickAdd5BubbleVideoOnStart(); }, "clickAdd5BubbleVideoOnStart", Mode::EveryTime},
    {"DisplayOpenChestWithDoubleVideo", [](AdjustTracker& t) { t.DisplayOpenChestWithDoubleVideo(); }, "displayOpenChestWithDoubleVideo", Mode::EveryTime},
    {"ClickOpenChestWithDoubleVideo", [](AdjustTracker& t) { t.ClickOpenChestWithDoubleVideo(); }, "clickOpenChestWithDoubleVideo", Mode::EveryTime},
    {"DisplayWinWithVideo", [](AdjustTracker& t) { t.DisplayWinWithVideo(); }, "displayWinWithVideo", Mode::EveryTime},
    {"ClickWinVideo", [](AdjustTracker& t) { t.ClickWinVideo(); }, "clickWinVideo", Mode::EveryTime},
    {"PiggyBankIsFull", [](AdjustTracker& t) { t.PiggyBankIsFull(); }, "piggyBankIsFull", Mode::EveryTime},
    {"BuyFullPiggyBank", [](AdjustTracker& t) { t.BuyFullPiggyBank(); }, "buyFullPiggyBank", Mode::EveryTime},
    {"CanBuyPiggyBankOnce", [](AdjustTracker& t) { t.CanBuyPiggyBankOnce(); }, "canBuyPiggyBankOnce", Mode::EveryTime},
    {"BuyFiveBubbleOnReviveOnce", [](AdjustTracker& t) { t.BuyFiveBubbleOnReviveOnce(); }, "buyFiveBubbleOnReviveOnce", Mode::EveryTime},
    {"ClickLevelMapNavigationStart", [](AdjustTracker& t) { t.ClickLevelMapNavigationStart(); }, "clickLevelMapNavigationStart", Mode::EveryTime},
    {"ClickLevelMapNavigationEvent", [](AdjustTracker& t) { t.ClickLevelMapNavigationEvent(); }, "clickLevelMapNavigationEvent", Mode::EveryTime},
    {"ClickLevelMapNavigationShop", [](AdjustTracker& t) { t.ClickLevelMapNavigationShop(); }, "clickLevelMapNavigationShop", Mode::EveryTime},
    {"ClickLevelMapNavigationEpisode", [](AdjustTracker& t) { t.ClickLevelMapNavigationEpisode(); }, "clickLevelMapNavigationEpisode", Mode::EveryTime},
    {"ClickLevelMapNavigationRank", [](AdjustTracker& t) { t.ClickLevelMapNavigationRank(); }, "clickLevelMapNavigationRank", Mode::EveryTime},
    {"ExitGameWithCoinsless", [](AdjustTracker& t) { t.ExitGameWithCoinsless(); }, "exitGameWithCoinsless", Mode::EveryTime},
    {"DisplayPromotionPackPositive", [](AdjustTracker& t) { t.DisplayPromotionPackPositive(); }, "displayPromotionPackPositive", Mode::EveryTime},
    {"DisplayPromotionPackPositiveOnce", [](AdjustTracker& t) { t.DisplayPromotionPackPositiveOnce(); }, "displayPromotionPackPositiveOnce", Mode::OnceEver},
    {"DisplayRandomBoosterWithVideo", [](AdjustTracker& t) { t.DisplayRandomBoosterWithVideo(); }, "displayRandomBoosterWithVideo", Mode::EveryTime},
    {"ClickRandomBoosterWithVideo", [](AdjustTracker& t) { t.ClickRandomBoosterWithVideo(); }, "clickRandomBoosterWithVideo", Mode::EveryTime},
    {"PlayWithInfinitePropsUnlockState", [](AdjustTracker& t) { t.PlayWithInfinitePropsUnlockState(); }, "playWithInfinitePropsIsUnlockedState", Mode::OnceADay},
    {"IceAgeTreasureStartActivityWithVideo", [](AdjustTracker& t) { t.IceAgeTreasureStartActivityWithVideo(); }, "iceAgeTreasureStartActivityWithVideo", Mode::EveryTime},
    {"IceAgeTreasureStartActivityWithCoin", [](AdjustTracker& t) { t.IceAgeTreasureStartActivityWithCoin(); }, "iceAgeTreasureStartActivityWithCoin", Mode::EveryTime},
    {"IceAgeTreasureLose", [](AdjustTracker& t) { t.IceAgeTreasureLose(); }, "iceAgeTreasureLose", Mode::EveryTime},
    {"TrackWatchVideoOrUseCoinSpinWithin24", [](AdjustTracker& t) { t.TrackWatchVideoOrUseCoinSpinWithin24(); }, "watchVideoOrUseCoinSpinWithin24", Mode::OnceEver},
    {"TrackBuyInGameBoosterWithCoinWithin24", [](AdjustTracker& t) { t.TrackBuyInGameBoosterWithCoinWithin24(); }, "buyInGameBoosterWithCoinWithin24", Mode::OnceEver},
    {"TrackBuyInGameBoosterWithCoinToday", [](AdjustTracker& t) { t.TrackBuyInGameBoosterWithCoinToday(); }, "buyInGameBoosterWithCoin", Mode::OnceADay},
    {"TrackStartValentinesTreasure", [](AdjustTracker& t) { t.TrackStartValentinesTreasure(); }, "startValentinesTreasure", Mode::EveryTime},
};

// Runs the whole table against one tracker and counts only at the end. Two calls on the first day
// show whether a repeat is held back; the single call on the next day separates once a day, which
// sends again, from once ever, which does not.
TEST_F(AdjustTrackerTest, EachSingleTokenMomentSendsItsTokenEveryTimeOnceOrOnceADay) {
    for (const auto& moment : kSingleTokenMoments) {
        moment.call(Tracker());
        moment.call(Tracker());
    }
    NextDay();
    for (const auto& moment : kSingleTokenMoments) moment.call(Tracker());

    for (const auto& moment : kSingleTokenMoments) {
        SCOPED_TRACE(std::string(moment.operation) + ", " + ModeName(moment.mode));
        const int expected = moment.mode == Mode::EveryTime ? 3 : moment.mode == Mode::OnceADay ? 2 : 1;
        EXPECT_EQ(Sent(moment.token), expected);
    }
}

// The result is true only for the call that sent the token. No save is needed between the two
// calls: the mark made in memory is enough to turn the second one down.
TEST_F(AdjustTrackerTest, FirstTimeMomentsTellWhetherThisCallSentTheToken) {
    EXPECT_TRUE(Tracker().TrackFirstTimeLaunchGame());
    EXPECT_FALSE(Tracker().TrackFirstTimeLaunchGame());
    EXPECT_TRUE(Tracker().TrackFirstTimeEnterMenuScene());
    EXPECT_TRUE(Tracker().TrackFirstTimeClickPlayInMenuScene());
    EXPECT_TRUE(Tracker().TrackFirstTimeEnterLevelScene());
    EXPECT_FALSE(Tracker().TrackFirstTimeEnterLevelScene());
}

/// A moment that picks its tokens by an argument, with the tokens one call sends.
struct SelectionCase {
    const char* label;
    std::function<void(AdjustTracker&)> call;
    // In sending order, because the test compares whole lists. An empty list means that the
    // argument selects nothing, and then no call may send anything on either day.
    Strings tokens;
    Mode mode;
};

// GoogleTest finds this overload through the namespace of SelectionCase and prints the label as
// the parameter. Without it the struct has no readable form and the output would show raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.label; }

// Takes the parameter interface alone, since AdjustTrackerTest already brings in the
// ::testing::Test base; TestWithParam would add a second one and make it ambiguous.
class AdjustTrackerSelectionTest : public AdjustTrackerTest, public ::testing::WithParamInterface<SelectionCase> {};

// Makes the same call three times. The first must send the chosen tokens in full whatever the
// mode; the second is silent for both limited modes, and the third, a day later, tells those two
// apart. Clearing m_calls between them empties the record but leaves the tracker's marks alone.
TEST_P(AdjustTrackerSelectionTest, SendsTheChosenTokensWithTheirMode) {
    const SelectionCase& c = GetParam();
    c.call(Tracker());
    EXPECT_EQ(Attribution(), c.tokens) << "first call";

    m_host->m_calls.clear();
    c.call(Tracker());
    EXPECT_EQ(Attribution(), c.mode == Mode::EveryTime ? c.tokens : Strings{}) << "again the same day";

    m_host->m_calls.clear();
    NextDay();
    c.call(Tracker());
    EXPECT_EQ(Attribution(), c.mode == Mode::OnceEver ? Strings{} : c.tokens) << "the next day";
}

// The cases pin down how an argument becomes tokens. TrackEnterLevel and TrackFinishLevel count
// from 0, while watch counts for the day start at 1. Online time comes in seconds against
// thresholds in minutes: 600 s is 10 minutes, which reaches 5 and 10 but not 15. Reaching a money
// or online threshold exactly is enough, yet EnterFirstLevelTime must exceed it, so 30.0 sends
// only the 10 token and 30.5 adds the 30 one. Every case needs fresh marks:
// enterFirstLevelTimes_10 is once ever, yet two cases expect it on their first call.
const SelectionCase kSelectionCases[] = {
    {"EnterLevel index 0 is level 1", [](AdjustTracker& t) { t.TrackEnterLevel(0); }, {"enterLevel_1"}, Mode::OnceEver},
    {"EnterLevel takes the first entry of a level", [](AdjustTracker& t) { t.TrackEnterLevel(1); }, {"enterLevel_2"},
     Mode::OnceEver},
    {"EnterLevel without an entry", [](AdjustTracker& t) { t.TrackEnterLevel(5); }, {}, Mode::OnceEver},
    {"FinishLevel index 2 is level 3", [](AdjustTracker& t) { t.TrackFinishLevel(2); }, {"finishLevel_3"},
     Mode::OnceEver},
    {"WatchInterstitial count 0 is the first entry", [](AdjustTracker& t) { t.TrackWatchInterstitial(0); },
     {"watchInterstitialAD_0"}, Mode::EveryTime},
    {"WatchInterstitial count 1 is the second entry", [](AdjustTracker& t) { t.TrackWatchInterstitial(1); },
     {"watchInterstitialAD_1"}, Mode::EveryTime},
    {"WatchInterstitial below 0", [](AdjustTracker& t) { t.TrackWatchInterstitial(-1); }, {}, Mode::EveryTime},
    {"WatchInterstitial past the end", [](AdjustTracker& t) { t.TrackWatchInterstitial(3); }, {}, Mode::EveryTime},
    {"WatchVideoToday count 1 is the first entry", [](AdjustTracker& t) { t.TrackWatchVideoToday(1); },
     {"watchVideo_1"}, Mode::OnceADay},
    {"WatchVideoToday count 0", [](AdjustTracker& t) { t.TrackWatchVideoToday(0); }, {}, Mode::OnceADay},
    {"WatchVideoToday count 9", [](AdjustTracker& t) { t.TrackWatchVideoToday(9); }, {"watchVideo_9"},
     Mode::OnceADay},
    {"WatchVideoToday count 10 adds more than ten", [](AdjustTracker& t) { t.TrackWatchVideoToday(10); },
     {"watchVideo_10", "watchVideoMoreThan10"}, Mode::OnceADay},
    {"WatchVideoToday past the end", [](AdjustTracker& t) { t.TrackWatchVideoToday(11); }, {"watchVideoMoreThan10"},
     Mode::OnceADay},
    {"WatchVideoWithin24 count 3", [](AdjustTracker& t) { t.TrackWatchVideoWithin24(3); }, {"watchVideoWithin24_3"},
     Mode::OnceEver},
    {"WatchVideoWithin24 count 10 adds more than ten", [](AdjustTracker& t) { t.TrackWatchVideoWithin24(10); },
     {"watchVideoWithin24_10", "watchVideoMoreThan10Within24"}, Mode::OnceEver},
    {"WatchVideoWithin24 count 11", [](AdjustTracker& t) { t.TrackWatchVideoWithin24(11); },
     {"watchVideoMoreThan10Within24"}, Mode::OnceEver},
    {"UnlockInfinitePropsLevel 0 is the first entry", [](AdjustTracker& t) { t.UnlockInfinitePropsLevel(0); },
     {"unlockInfinitePropsLevel_1"}, Mode::EveryTime},
    {"UnlockInfinitePropsLevel 1", [](AdjustTracker& t) { t.UnlockInfinitePropsLevel(1); },
     {"unlockInfinitePropsLevel_1"}, Mode::EveryTime},
    {"UnlockInfinitePropsLevel 2", [](AdjustTracker& t) { t.UnlockInfinitePropsLevel(2); },
     {"unlockInfinitePropsLevel_2"}, Mode::EveryTime},
    {"UnlockInfinitePropsLevel 3", [](AdjustTracker& t) { t.UnlockInfinitePropsLevel(3); },
     {"unlockInfinitePropsLevel_3"}, Mode::EveryTime},
    {"UnlockInfinitePropsLevel 9 is the third entry", [](AdjustTracker& t) { t.UnlockInfinitePropsLevel(9); },
     {"unlockInfinitePropsLevel_3"}, Mode::EveryTime},
    {"EnterFirstLevelTime at a threshold does not pass it", [](AdjustTracker& t) { t.EnterFirstLevelTime(30.0f); },
     {"enterFirstLevelTimes_10"}, Mode::OnceEver},
    {"EnterFirstLevelTime past two thresholds", [](AdjustTracker& t) { t.EnterFirstLevelTime(30.5f); },
     {"enterFirstLevelTimes_10", "enterFirstLevelTimes_30"}, Mode::OnceEver},
    {"ClickShopProduct takes the first entry of the product",
     [](AdjustTracker& t) { t.TrackClickShopProduct("coins_1000"); }, {"shopProducts_click_coins_1000"},
     Mode::EveryTime},
    {"ClickShopProduct of an unknown product", [](AdjustTracker& t) { t.TrackClickShopProduct("gems"); }, {},
     Mode::EveryTime},
    {"PurchaseShopProduct adds the purchase of any product",
     [](AdjustTracker& t) { t.PurchaseShopProduct("coins_1000"); }, {"shopProducts_buy_coins_1000", "iapSuccess"},
     Mode::EveryTime},
    {"PurchaseShopProduct without a purchase token", [](AdjustTracker& t) { t.PurchaseShopProduct("remove_ads"); },
     {}, Mode::EveryTime},
    {"PurchaseAnyShopProduct once a day", [](AdjustTracker& t) { t.TrackPurchaseAnyShopProduct(true); },
     {"iapSuccessInOneDay"}, Mode::OnceADay},
    {"PurchaseAnyShopProduct every time", [](AdjustTracker& t) { t.TrackPurchaseAnyShopProduct(false); },
     {"iapSuccess"}, Mode::EveryTime},
    {"IapCount takes the first entry of the count", [](AdjustTracker& t) { t.TrackIapCount(2); },
     {"iapPurchaseCounts_2"}, Mode::OnceEver},
    {"IapCount without an entry", [](AdjustTracker& t) { t.TrackIapCount(3); }, {}, Mode::OnceEver},
    {"IapMoney reaches every threshold up to its sum", [](AdjustTracker& t) { t.TrackIapMoney(20.0f); },
     {"iapMoneySums_5", "iapMoneySums_10", "iapMoneySums_20"}, Mode::OnceEver},
    {"IapMoney below every threshold", [](AdjustTracker& t) { t.TrackIapMoney(4.99f); }, {}, Mode::OnceEver},
    {"OnlineTimeToday 600 s reaches 5 and 10 minutes and stops at 15",
     [](AdjustTracker& t) { t.TrackOnlineTimeToday(600.0f); }, {"singleDayOnlineTimes_5", "singleDayOnlineTimes_10"},
     Mode::OnceADay},
    {"SingleDayOnlineTimeForNewPlayer walks past a missed threshold",
     [](AdjustTracker& t) { t.TrackSingleDayOnlineTimeForNewPlayer(600.0f); },
     {"singleDayOnlineTimesForNewPlayer_5", "singleDayOnlineTimesForNewPlayer_10"}, Mode::OnceADay},
    {"LevelModeSingleDayOnlineTime stops at the first missed threshold",
     [](AdjustTracker& t) { t.TrackLevelModeSingleDayOnlineTime(600.0f); }, {"levelModeOnlineTimes_5"},
     Mode::OnceADay},
    {"OnlineTimeWith24Hours", [](AdjustTracker& t) { t.TrackOnlineTimeWith24Hours(900.0f); },
     {"onlineTimesWithin24Hours_5", "onlineTimesWithin24Hours_10", "onlineTimesWithin24Hours_15"}, Mode::OnceEver},
    {"OnlineTimeWith48Hours stops at the first missed threshold",
     [](AdjustTracker& t) { t.TrackOnlineTimeWith48Hours(600.0f); }, {"onlineTimesWithin48Hours_5"}, Mode::OnceEver},
    {"OnlineTime just below a threshold", [](AdjustTracker& t) { t.TrackOnlineTimeToday(299.0f); }, {},
     Mode::OnceADay},
    {"PlayDays", [](AdjustTracker& t) { t.TrackPlayDays(3); }, {"playDays_3"}, Mode::OnceEver},
    {"PlayDays without an entry", [](AdjustTracker& t) { t.TrackPlayDays(4); }, {}, Mode::OnceEver},
    {"IceAgeTreasureLevelUp", [](AdjustTracker& t) { t.IceAgeTreasureLevelUp(2); }, {"iceAgeTreasureLevels_2"},
     Mode::EveryTime},
    {"PassLevel", [](AdjustTracker& t) { t.TrackPassLevel(5); }, {"passLevels_5"}, Mode::OnceADay},
    {"PassLevelWithin24", [](AdjustTracker& t) { t.TrackPassLevelWithin24(1); }, {"passLevelsWithin24_1"},
     Mode::OnceEver},
    {"UseInGameBoosterWithin24 count 5", [](AdjustTracker& t) { t.TrackUseInGameBoosterWithin24(5); },
     {"useInGameBoosterWithin24_5"}, Mode::OnceEver},
    {"UseInGameBoosterWithin24 count 6 adds more than six",
     [](AdjustTracker& t) { t.TrackUseInGameBoosterWithin24(6); },
     {"useInGameBoosterWithin24_6", "useInGameBoosterMoreThan6Within24"}, Mode::OnceEver},
    {"UseInGameBoosterToday count 6 adds more than six", [](AdjustTracker& t) { t.TrackUseInGameBoosterToday(6); },
     {"useInGameBooster_6", "useInGameBoosterMoreThan6"}, Mode::OnceADay},
    {"UseInGameBoosterToday count 7", [](AdjustTracker& t) { t.TrackUseInGameBoosterToday(7); },
     {"useInGameBoosterMoreThan6"}, Mode::OnceADay},
    {"CompleteValentinesTreasureMilestone", [](AdjustTracker& t) { t.TrackCompleteValentinesTreasureMilestone(1); },
     {"completeValentinesTreasureMilestones_1"}, Mode::EveryTime},
    {"CompleteValentinesTreasureMilestone without an entry",
     [](AdjustTracker& t) { t.TrackCompleteValentinesTreasureMilestone(2); }, {}, Mode::EveryTime},
};

// No name generator is given, so GoogleTest numbers the cases by their place in the array. A case
// inserted in the middle renumbers those after it, which matters to a test filter that names one
// by index.
INSTANTIATE_TEST_SUITE_P(Rules, AdjustTrackerSelectionTest, ::testing::ValuesIn(kSelectionCases));

/// A moment with a token sent every time and one sent once ever.
struct TwoTokenMoment {
    const char* operation;
    std::function<void(AdjustTracker&)> call;
    // Both tokens in sending order, which differs between moments: DisplayFreeReward sends its
    // once-ever token first, the other three send theirs second.
    Strings firstCall;
    Strings laterCalls;
};

const TwoTokenMoment kTwoTokenMoments[] = {
    {"DisplayFreeReward", [](AdjustTracker& t) { t.DisplayFreeReward(); },
     {"displayFreeReward_once", "displayFreeReward"}, {"displayFreeReward"}},
    {"IceAgeTreasureClickIcon", [](AdjustTracker& t) { t.IceAgeTreasureClickIcon(); },
     {"iceAgeTreasureClickIcon", "iceAgeTreasureClickIconOnce"}, {"iceAgeTreasureClickIcon"}},
    {"IceAgeTreasureStartFirstActivityDaily", [](AdjustTracker& t) { t.IceAgeTreasureStartFirstActivityDaily(); },
     {"iceAgeTreasureStartFirstActivityDaily", "iceAgeTreasureStartFirstActivityDailyOnce"},
     {"iceAgeTreasureStartFirstActivityDaily"}},
    {"IceAgeTreasureCollectReward", [](AdjustTracker& t) { t.IceAgeTreasureCollectReward(); },
     {"iceAgeTreasureCollectReward", "iceAgeTreasureCollectRewardOnce"}, {"iceAgeTreasureCollectReward"}},
};

// Checks that the once-ever token stays silent on the same day and also on the next, so a mark
// kept per day would fail here. The two later calls should leave laterCalls twice over, for
// example displayFreeReward, displayFreeReward. The clock moves on one day per row, which does not
// affect the rows after it.
TEST_F(AdjustTrackerTest, TwoTokenMomentsSendTheirOnceEverTokenOnlyTheFirstTime) {
    for (const auto& moment : kTwoTokenMoments) {
        SCOPED_TRACE(moment.operation);
        m_host->m_calls.clear();
        moment.call(Tracker());
        EXPECT_EQ(Attribution(), moment.firstCall);
        m_host->m_calls.clear();
        moment.call(Tracker());
        NextDay();
        moment.call(Tracker());
        Strings twice = moment.laterCalls;
        twice.insert(twice.end(), moment.laterCalls.begin(), moment.laterCalls.end());
        EXPECT_EQ(Attribution(), twice);
    }
}

// Level 3 would take the third token, but with a list of one the choice falls back to the last
// entry there is. Together with the cases for 0 and 9 this shows the level being held within the
// list at both ends.
TEST_F(AdjustTrackerTest, UnlockInfinitePropsLevelWithFewerTokensTakesTheLast) {
    auto data = Testing::TestAdjustData();
    data.unlockInfinitePropsLevel = {"unlockInfinitePropsLevel_1"};
    UseAdjustData(data);
    Tracker().UnlockInfinitePropsLevel(3);
    EXPECT_EQ(Attribution(), Strings{"unlockInfinitePropsLevel_1"});
}

// Calls SendEvent directly, where the first flag alone means once ever and the second once a day.
// With both set the daily rule wins: tok1 is marked in the day's file and not in the lasting one,
// and it can go out again the next day.
TEST_F(AdjustTrackerTest, SendEventLogsEachSendAndTreatsBothFlagsAsOnceADay) {
    // Starts the tracker before the capture opens, so start-up messages, such as the skipped
    // removal of old files, stay out of the exact list of messages compared at the end.
    Tracker();
    LogCapture log;
    EXPECT_TRUE(Tracker().SendEvent("tok1", true, true));
    EXPECT_FALSE(Tracker().SendEvent("tok1", true, true));
    EXPECT_EQ(Tracker().GetSaveFile(true, true), Tracker().GetSaveFile(false, true));
    // Has to be looked up before NextDay, since afterwards the same flags lead to the new day's
    // file, which starts without tok1.
    EXPECT_TRUE(Tracker().GetSaveFile(false, true)->IsEventMark("tok1"));
    EXPECT_FALSE(Tracker().GetSaveFile(true, false)->IsEventMark("tok1"));
    // An event sent every time has no marks to keep, so code that asks for this pair must expect a
    // null pointer.
    EXPECT_EQ(Tracker().GetSaveFile(false, false), nullptr);
    NextDay();
    EXPECT_TRUE(Tracker().SendEvent("tok1", true, true)) << "a new day's file";
    EXPECT_TRUE(Tracker().SendEvent("tok2", true, false));
    EXPECT_TRUE(Tracker().SendEvent("tok3", false, false));
    EXPECT_EQ(Attribution(), (Strings{"tok1", "tok1", "tok2", "tok3"}));
    // Five calls, four lines: the refused repeat logs nothing. The flags are logged as passed, so
    // tok1 shows True, True although it was handled as once a day.
    EXPECT_EQ(log.Messages(),
              (Strings{"Event is tracked, tok1, True, True", "Event is tracked, tok1, True, True",
                       "Event is tracked, tok2, True, False", "Event is tracked, tok3, False, False"}));
}

// An empty token is turned away even with no limit set. TrackFirstTimeLaunchGame then returns
// false though its token was never sent, so false means that this call sent nothing, not that an
// earlier one did.
TEST_F(AdjustTrackerTest, EmptyTokenSendsNothing) {
    auto data = Testing::TestAdjustData();
    data.playerFail.clear();
    data.firstTimeLaunchGame.clear();
    UseAdjustData(data);
    EXPECT_FALSE(Tracker().SendEvent("", false, false));
    Tracker().TrackPlayerFail();
    EXPECT_FALSE(Tracker().TrackFirstTimeLaunchGame());
    EXPECT_EQ(Attribution(), Strings{});
}

// Follows the marks files through three saves. Once-ever marks go to Event_default and daily ones
// to the file of day 45, each list in the order the marks were made. A replaced file lives on as
// the .old copy, so that copy appears only with the first save that overwrites something.
TEST_F(AdjustTrackerTest, MarksAreWrittenOnSaveInTheOrderTheyWereMade) {
    Tracker().TrackFirstTimeLaunchGame();
    Tracker().TrackEnterLevel(0);
    Tracker().TrackCheckIn();
    EXPECT_FALSE(Exists(AdjustFile("Event_default"))) << "marks reach the disk only through Save";
    Tracker().Save();
    EXPECT_EQ(ReadFile(AdjustFile("Event_default")), R"({"eventList":["firstTimeLaunchGame","enterLevel_1"]})");
    EXPECT_EQ(ReadFile(AdjustFile("event_45")), R"({"eventList":["checkIn"]})");
    EXPECT_FALSE(Exists(AdjustFile("Event_default.old")));

    // Nothing was marked since the last save. A rewrite would have left a .old copy behind, so its
    // absence shows that unchanged marks are not written again.
    Tracker().Save();
    EXPECT_FALSE(Exists(AdjustFile("Event_default.old"))) << "nothing changed, nothing written";
    Tracker().TrackFirstTimeEnterMenuScene();
    Tracker().Save();
    EXPECT_EQ(ReadFile(AdjustFile("Event_default")),
              R"({"eventList":["firstTimeLaunchGame","enterLevel_1","firstTimeEnterMenuScene"]})");
    EXPECT_EQ(ReadFile(AdjustFile("Event_default.old")), R"({"eventList":["firstTimeLaunchGame","enterLevel_1"]})");
}

// The first two marks are saved and the third is made after the save, so Restart() loses only that
// one. It is still the same day, so both saved tokens are held back, the daily one included, and
// the unsaved one is sent a second time.
TEST_F(AdjustTrackerTest, SavedMarksHoldInTheNextRunAndUnsavedOnesAreLost) {
    Tracker().TrackFirstTimeLaunchGame();
    Tracker().TrackCheckIn();
    Tracker().Save();
    Tracker().TrackFirstTimeEnterMenuScene();
    Restart();
    m_host->m_calls.clear();

    EXPECT_FALSE(Tracker().TrackFirstTimeLaunchGame());
    Tracker().TrackCheckIn();
    EXPECT_TRUE(Tracker().TrackFirstTimeEnterMenuScene()) << "its mark was never saved";
    EXPECT_EQ(Attribution(), Strings{"firstTimeEnterMenuScene"});
}

// Day 45 is marked but not saved before the clock moves to day 46. The next call finds no mark for
// the new day, so checkIn goes out again, and Save then writes the marks of day 46 alone.
TEST_F(AdjustTrackerTest, AfterMidnightTheNewDaysFileIsUsedAndTheOldDaysUnsavedMarksAreDropped) {
    Tracker().TrackCheckIn();
    EXPECT_EQ(Tracker().currentDayOfYear(), 45);
    NextDay();
    Tracker().TrackCheckIn();
    EXPECT_EQ(Tracker().currentDayOfYear(), 46);
    Tracker().Save();
    EXPECT_FALSE(Exists(AdjustFile("event_45")));
    EXPECT_EQ(ReadFile(AdjustFile("event_46")), R"({"eventList":["checkIn"]})");
    EXPECT_EQ(Sent("checkIn"), 2);
}

// Today is day 45, so event_45 and its .old copy stay. event_450 stays too, though its name starts
// with event_45, and event_46.old goes although its number is above today's, so the removal is not
// a simple test for smaller numbers. The once-ever files must survive, or their tokens would go
// out again.
TEST_F(AdjustTrackerTest, StartRemovesTheFilesOfEarlierDays) {
    for (const char* name : {"event_44", "event_45", "event_45.old", "event_450", "event_3", "event_46.old",
                             "Event_default", "Event_default.old"})
        WriteFile(AdjustFile(name), R"({"eventList":[]})");
    LogCapture log;
    Tracker();
    Strings deleted;
    for (const auto& line : log.Messages())
        if (line.starts_with("delete old file ")) deleted.push_back(line);
    // A directory is listed in no fixed order, so the lines are sorted before the comparison. The
    // order is by text: event_3, event_44, event_46.old.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (Strings{"delete old file " + AdjustFile("event_3"), "delete old file " + AdjustFile("event_44"),
                                "delete old file " + AdjustFile("event_46.old")}));
    for (const char* kept : {"event_45", "event_45.old", "event_450", "Event_default", "Event_default.old"})
        EXPECT_TRUE(Exists(AdjustFile(kept))) << kept;
    for (const char* gone : {"event_44", "event_3", "event_46.old"}) EXPECT_FALSE(Exists(AdjustFile(gone))) << gone;
}

// Before the first save there is no folder. The start reports that once and goes on, and marks are
// held in memory until Save has a place to write them.
TEST_F(AdjustTrackerTest, StartWithoutTheFolderSkipsTheRemoval) {
    LogCapture log;
    Tracker();
    EXPECT_EQ(log.Count("RemoveOldFiles skipped, cannot list " + DataFile("Morvu_adjust") +
                        ": No such file or directory"),
              1);
    EXPECT_TRUE(Tracker().TrackFirstTimeLaunchGame());
    Tracker().Save();
    EXPECT_TRUE(Exists(AdjustFile("Event_default"))) << "the first save creates the folder";
}

// A plain file under the folder's name makes the write fail. Save reports an error and leaves the
// marks dirty, and that flag makes the following Save try again with no new mark: if it were
// cleared before the write succeeded, the mark would be lost, as unchanged marks are not written.
TEST_F(AdjustTrackerTest, FailedWriteKeepsTheMarksForTheNextSave) {
    WriteFile(DataFile("Morvu_adjust"), "not a folder");
    Tracker().TrackFirstTimeLaunchGame();
    LogCapture log;
    Tracker().Save();
    EXPECT_FALSE(log.Messages(Engine::LogLevel::Error).empty());
    EXPECT_TRUE(Tracker().GetSaveFile(true, false)->IsDirty());

    std::filesystem::remove(DataFile("Morvu_adjust"));
    Tracker().Save();
    EXPECT_EQ(ReadFile(AdjustFile("Event_default")), R"({"eventList":["firstTimeLaunchGame"]})");
    EXPECT_FALSE(Tracker().GetSaveFile(true, false)->IsDirty());
}

// The main file is cut off in mid-list and the .old copy holds the mark, so the token counts as
// sent and the call returns false. The copy has that mark twice, and the save at the end shows
// both folded into one.
TEST_F(AdjustTrackerTest, UnreadableMarksFileFallsBackToItsOldCopy) {
    WriteFile(AdjustFile("Event_default"), R"({"eventList":["firstTimeLaunchGame")");
    WriteFile(AdjustFile("Event_default.old"), R"({"eventList":["firstTimeLaunchGame","firstTimeLaunchGame"]})");
    LogCapture log;
    EXPECT_FALSE(Tracker().TrackFirstTimeLaunchGame());
    EXPECT_TRUE(log.ContainsFragment("Cannot read " + AdjustFile("Event_default")));
    EXPECT_TRUE(Tracker().TrackFirstTimeEnterMenuScene());
    Tracker().Save();
    EXPECT_EQ(ReadFile(AdjustFile("Event_default")),
              R"({"eventList":["firstTimeLaunchGame","firstTimeEnterMenuScene"]})")
        << "a repeated mark is kept once";
}

// Here the text is valid JSON, but eventList is a string and not a list, and there is no .old copy
// to fall back on. The tracker reports the file and goes on with no marks instead of blocking the
// token.
TEST_F(AdjustTrackerTest, MarksOfTheWrongShapeGiveEmptyMarks) {
    WriteFile(AdjustFile("Event_default"), R"({"eventList":"firstTimeLaunchGame"})");
    LogCapture log;
    EXPECT_TRUE(Tracker().TrackFirstTimeLaunchGame()) << "the once-ever token may go out again";
    EXPECT_TRUE(log.ContainsFragment("Cannot read " + AdjustFile("Event_default")));
}

// Without the resource the tracker has no token to send, for fixed and threshold moments alike.
// 6000 s is 100 minutes and would pass the 5 and 10 minute thresholds of the test data, so the
// silence comes from the missing data and not from a low value.
TEST_F(AdjustTrackerTest, MissingAttributionDataSendsNothing) {
    std::filesystem::remove(std::filesystem::path(Engine::Paths::streamingAssetsPath()) / "Resources/AdjustData.json");
    LogCapture log;
    Tracker().TrackPlayerFail();
    EXPECT_FALSE(Tracker().TrackFirstTimeLaunchGame());
    Tracker().TrackOnlineTimeToday(6000.0f);
    EXPECT_EQ(Attribution(), Strings{});
    EXPECT_TRUE(log.ContainsFragment("Missing resource AdjustData"));
}

// These static helpers keep marks in a store given by the caller, with no tracker instance
// involved. Asking accepts a null store and answers false; marking takes a reference, so there
// must be a store to write to.
TEST_F(AdjustTrackerTest, EventMarksInAKeyValueStore) {
    auto store = DataSave2::Create("marks.dat");
    EXPECT_FALSE(AdjustTracker::IsEventSent("checkIn", nullptr));
    EXPECT_FALSE(AdjustTracker::IsEventSent("checkIn", store.get()));
    AdjustTracker::MarkEventSent("checkIn", *store);
    EXPECT_TRUE(AdjustTracker::IsEventSent("checkIn", store.get()));
}

/// Gathers every token of the attribution data.
struct TokenCollector {
    Strings tokens;
    void Add(const std::string& t) { tokens.push_back(t); }
    // Takes the name and value of a field and ignores the name. The shape of the field picks the
    // branch at compile time, and branches not taken are not instantiated, so each type needs only
    // the members that its own branch reads. An entry type that fits none of the shapes stops the
    // build, so its tokens cannot be skipped unnoticed.
    template <typename T>
    void operator()(const char*, const T& field) {
        // Plain text must be tested first, since a string is itself a range and the loop below
        // would walk over its characters.
        if constexpr (std::is_same_v<T, std::string>) {
            Add(field);
        } else {
            for (const auto& entry : field) {
                if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, std::string>) {
                    Add(entry);
                } else if constexpr (requires { entry.eventNameForClick; }) {
                    Add(entry.eventNameForClick);
                    Add(entry.eventNameForPurchase);
                } else {
                    Add(entry.eventName);
                }
            }
        }
    }
};

// Loads the attribution data from the source assets in place of the test data and checks what the
// tracker relies on. An empty token would never be sent, and a token used twice would let one
// moment's mark hold back another, since marks are kept by token text alone.
TEST_F(AdjustTrackerTest, ShippedAttributionDataHasATokenForEveryMoment) {
    Engine::Paths::SetStreamingAssetsPath(Engine::Paths::sourceAssetsPath());
    LogCapture log;
    const auto& data = Tracker().eventData();
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
    TokenCollector collector;
    AdjustData::Fields(data, collector);
    std::set<std::string> unique;
    for (const auto& token : collector.tokens) {
        EXPECT_FALSE(token.empty());
        EXPECT_TRUE(unique.insert(token).second) << "repeated token " << token;
    }
    // Levels 1 to 3 each have a token of their own; with fewer entries the higher levels would
    // share the last one.
    EXPECT_GE(data.unlockInfinitePropsLevel.size(), 3u);
    // Daily watch counts 1 to 10 take one entry each; with a shorter list the higher counts would
    // have no token of their own.
    EXPECT_GE(data.watchVideo.size(), 10u);
}

}  // namespace
}  // namespace Morvu
