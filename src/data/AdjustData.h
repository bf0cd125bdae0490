/*
 * Holds event tokens as plain data. Load or FromText fills one object, in which a token stands
 * alone, in a plain list, or in a small record beside a number or a product id. The records and
 * the class list their members in Fields templates, through which the JSON reader reaches them by
 * key. Nothing here sorts, checks or matches the values; finding the entry for a given number is
 * left to the caller.
 */
#pragma once
// The attribution tokens and thresholds, authored in the resource "AdjustData". Every token is a text;
// an empty token sends nothing.
#include <memory>
#include <string>
#include <vector>

namespace Morvu {

// A default-constructed object is valid and has no tokens, which Load relies on for its fallback.
// A new member needs both a declaration and a line in Fields; without the second the visitor never
// reaches it and it keeps its default.
class AdjustData {
public:
    // Used both to find the resource and in the error message of Load, so a renamed resource needs
    // a change only here.
    static constexpr const char* kResourceName = "AdjustData";

    /// A level by its number (index + 1) and its token.
    struct LevelTrack {
        // An int despite its name, counted from 1: a caller holding index 9 has to look for 10.
        // The default 0 therefore matches no level.
        int levelName = 0;
        std::string eventName;

        // Self is deduced as the const or the non-const record, so one listing serves both a
        // visitor that fills the members and one that only reads them.
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            // The quoted text is the JSON key and is independent of the member's name: renaming
            // the member leaves existing data readable, changing the text does not.
            v("levelName", self.levelName);
            v("eventName", self.eventName);
        }
    };

    /// A time to the first level, in seconds, and its token.
    struct EnterFirstLevelTime {
        // A float, so fractions are possible: 90.5 is a minute and a half plus half a second. The
        // play-time thresholds further down are whole minutes, so comparing the two needs a factor
        // of 60.
        float time = 0.0f;
        std::string eventName;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("time", self.time);
            v("eventName", self.eventName);
        }
    };

    /// A shop product with the tokens of its click and of its purchase.
    struct ShopProduct {
        // Identifies the record, but nothing here keeps it unique: two entries with the same id
        // can both be present, and a search from the front meets the earlier one.
        std::string productId;
        // The two tokens are independent: leaving one empty silences that action and keeps the
        // other.
        std::string eventNameForClick;
        std::string eventNameForPurchase;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("productId", self.productId);
            v("eventNameForClick", self.eventNameForClick);
            v("eventNameForPurchase", self.eventNameForPurchase);
        }
    };

    /// A number of purchases and its token.
    struct IapPurchaseCount {
        // A whole number in both uses of this record. As a count, 3 means three purchases; as a
        // sum of money it holds whole units only, so 4.99 cannot be expressed.
        int count = 0;
        std::string eventName;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            // Money thresholds go through this same function, so their JSON key is also "count"
            // and not a name of their own.
            v("count", self.count);
            v("eventName", self.eventName);
        }
    };

    /// A threshold of money spent (`count`) and its token.
    using IapMoneySum = IapPurchaseCount;

    /// A threshold of time played, in minutes, and its token.
    struct OnlineTime {
        // Whole minutes: 30 here stands for 1800 seconds, so a caller that measures seconds has to
        // convert before comparing.
        int timeInMinutes = 0;
        std::string eventName;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("timeInMinutes", self.timeInMinutes);
            v("eventName", self.eventName);
        }
    };

    /// A number of play days and its token.
    struct PlayDays {
        // The default 0 is an ordinary value and not a marker for an unused entry; an empty token
        // is what disables one.
        int days = 0;
        std::string eventName;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("days", self.days);
            v("eventName", self.eventName);
        }
    };

    /// A treasure level and its token.
    struct IceAgeTreasureLevel {
        int level = 0;
        std::string eventName;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("level", self.level);
            v("eventName", self.eventName);
        }
    };

    /// A count and its token.
    struct ValueData {
        // Same shape as the count, level and day records, but keyed "value", so entries cannot be
        // moved between those lists in the JSON without renaming the key.
        int value = 0;
        std::string eventName;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("value", self.value);
            v("eventName", self.eventName);
        }
    };

    /// Reads the resource; empty tokens (with an error in the log) when it is missing or unreadable.
    static std::unique_ptr<AdjustData> Load();
    /// Builds the data from JSON text; throws when the text is unreadable.
    static std::unique_ptr<AdjustData> FromText(const std::string& text);

    // Each entry carries its own level number, so the list may leave levels out: tokens for levels
    // 1, 5 and 10 take three entries, not ten.
    std::vector<LevelTrack> enterLevel;
    std::vector<LevelTrack> finishLevel;
    std::string playerFail;
    // Bare tokens without numbers, so only its position tells an entry from its neighbours;
    // inserting or removing one in the middle shifts the position of those behind it.
    std::vector<std::string> watchInterstitialAD;
    std::vector<std::string> watchVideo;
    // The 10 is part of the name only; the data holds no number through which the resource could
    // change it.
    std::string watchVideoMoreThan10;
    std::string watchVideoEveryTime;
    std::string watchVideoToday;
    std::string watchInterstitialEveryTime;
    std::string watchInterstitialToday;
    // Unlike the bare list in watchVideo, entries here carry their own number, so gaps are
    // possible and an entry keeps its meaning when the order changes.
    std::vector<ValueData> watchVideoWithin24;
    std::string watchVideoMoreThan10Within24;
    std::string firstTimeLaunchGame;
    std::string firstTimeEnterMenuScene;
    std::string firstTimeClickPlayInMenuScene;
    std::string firstTimeEnterLevelScene;
    std::string firstTimeEnterLevel_1;
    std::string displayCheckIn;
    std::string displayCheckInWithDoubleVideo;
    std::string clickCheckInDoubleVideo;
    std::string checkInWithin24;
    std::string checkIn;
    std::string displayShopPanel;
    std::string displayShopPanelWithVideo;
    std::string clickShopPanelVideo;
    std::string displayLivesShopWithAddLifeVideo;
    // Spelled AddLive where the member above has AddLife. The JSON key is spelled the same way, so
    // the resource has to use it too.
    std::string clickLivesShopAddLiveVideo;
    std::string displayFreeRewardWithFreeCoin;
    std::string displayFreeReward_once;
    std::string displayFreeReward;
    std::string displayFreeRewardWithVideo;
    // The ranks are separate members and not a list, so a fourth rank would need a new member and
    // a new line in Fields, not just another entry in the resource.
    std::string displayFreeRewardRank1WithVideo;
    std::string displayFreeRewardRank2WithVideo;
    std::string displayFreeRewardRank3WithVideo;
    std::string clickFreeRewardFreeCoin;
    std::string clickFreeRewardRank1Video;
    std::string clickFreeRewardRank2Video;
    std::string clickFreeRewardRank3Video;
    std::string spinWithCoinOrVideo;
    std::string displaySpinFromLevelScene;
    std::string displaySpinWheelWithVideoInLevelScene;
    std::string clickSpinWheelVideoInLevelScene;
    std::string displaySpinFromGameScene;
    std::string displaySpinWheelWithVideoInGameScene;
    std::string clickSpinWheelVideoInGameScene;
    std::string clickSpinIconInGameScene;
    std::string displaySpinPositive;
    std::string displaySpinWithVideoPositive;
    std::string clickSpinVideoPositive;
    std::string displayRevive;
    std::string displayReviveWithVideo;
    std::string clickReviveVideo;
    // This token and the plain one below are stored side by side; neither falls back to the other
    // here when it is empty.
    std::string reviveWithCoinWithin24;
    std::string reviveWithCoin;
    std::string clickRetryInLose;
    std::string displayLoseWithVideo;
    std::string clickLoseVideo;
    std::string displayLevelStart;
    std::string displayLevelStartWithVideo;
    std::string clickLevelStartVideo;
    std::string displayAdd3BubbleInGame;
    std::string clickAdd3BubbleInGame;
    std::string displayAdd5BubbleVideoOnStart;
    std::string clickAdd5BubbleVideoOnStart;
    std::string displayOpenChestWithDoubleVideo;
    std::string clickOpenChestWithDoubleVideo;
    std::string displayWinWithVideo;
    std::string clickWinVideo;
    std::string piggyBankIsFull;
    std::string buyFullPiggyBank;
    std::string canBuyPiggyBankOnce;
    std::string buyFiveBubbleOnReviveOnce;
    std::string clickLevelMapNavigationStart;
    std::string clickLevelMapNavigationEvent;
    std::string clickLevelMapNavigationShop;
    std::string clickLevelMapNavigationEpisode;
    std::string clickLevelMapNavigationRank;
    std::string exitGameWithCoinsless;
    std::string displayPromotionPackPositive;
    std::string displayPromotionPackPositiveOnce;
    std::string displayRandomBoosterWithVideo;
    std::string clickRandomBoosterWithVideo;
    // Holds bare tokens although its name speaks of a level: no level number is stored, so the
    // link between entry and level has to come from the position or from the caller.
    std::vector<std::string> unlockInfinitePropsLevel;
    std::string playWithInfinitePropsIsUnlockedState;
    // The record does not say whether its time is an upper or a lower bound, and nothing sorts the
    // list. With entries of 60 and 120, a search that stops at the first fit depends on their
    // order.
    std::vector<EnterFirstLevelTime> enterFirstLevelTimes;
    std::vector<ShopProduct> shopProducts;
    std::string iapSuccess;
    std::string iapSuccessInOneDay;
    std::vector<IapPurchaseCount> iapPurchaseCounts;
    // The same C++ type as iapPurchaseCounts, so the compiler does not notice when the two lists
    // are swapped in a call; only the member name tells money from purchases.
    std::vector<IapMoneySum> iapMoneySums;
    // This and the next four lists share one record type, and the list alone tells which kind of
    // play time a threshold applies to. A 60 in two of them is two separate thresholds, each with
    // its own token.
    std::vector<OnlineTime> singleDayOnlineTimesForNewPlayer;
    std::vector<OnlineTime> singleDayOnlineTimes;
    std::vector<OnlineTime> levelModeOnlineTimes;
    std::vector<OnlineTime> onlineTimesWithin24Hours;
    std::vector<OnlineTime> onlineTimesWithin48Hours;
    std::vector<PlayDays> playDays;
    std::string iceAgeTreasureClickIcon;
    std::string iceAgeTreasureClickIconOnce;
    std::string iceAgeTreasureStartFirstActivityDaily;
    std::string iceAgeTreasureStartFirstActivityDailyOnce;
    std::vector<IceAgeTreasureLevel> iceAgeTreasureLevels;
    std::string iceAgeTreasureStartActivityWithVideo;
    std::string iceAgeTreasureStartActivityWithCoin;
    std::string iceAgeTreasureCollectReward;
    std::string iceAgeTreasureCollectRewardOnce;
    std::string iceAgeTreasureLose;
    std::vector<ValueData> passLevels;
    std::vector<ValueData> passLevelsWithin24;
    std::string watchVideoOrUseCoinSpinWithin24;
    std::vector<ValueData> useInGameBoosterWithin24;
    std::string useInGameBoosterMoreThan6Within24;
    std::string buyInGameBoosterWithCoinWithin24;
    std::vector<ValueData> useInGameBooster;
    std::string useInGameBoosterMoreThan6;
    std::string buyInGameBoosterWithCoin;
    std::string startValentinesTreasure;
    // One more milestone is one more entry in the resource and needs no new member, unlike the
    // single tokens.
    std::vector<ValueData> completeValentinesTreasureMilestones;

    // Visits every member once in the order of declaration, so the two blocks can be compared line
    // by line. A list of records is handed over whole; the visitor has to walk its entries and
    // apply their own Fields to each.
    template <typename Self, typename Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("enterLevel", self.enterLevel);
        v("finishLevel", self.finishLevel);
        v("playerFail", self.playerFail);
        v("watchInterstitialAD", self.watchInterstitialAD);
        v("watchVideo", self.watchVideo);
        v("watchVideoMoreThan10", self.watchVideoMoreThan10);
        v("watchVideoEveryTime", self.watchVideoEveryTime);
        v("watchVideoToday", self.watchVideoToday);
        v("watchInterstitialEveryTime", self.watchInterstitialEveryTime);
        v("watchInterstitialToday", self.watchInterstitialToday);
        v("watchVideoWithin24", self.watchVideoWithin24);
        v("watchVideoMoreThan10Within24", self.watchVideoMoreThan10Within24);
        v("firstTimeLaunchGame", self.firstTimeLaunchGame);
        v("firstTimeEnterMenuScene", self.firstTimeEnterMenuScene);
        v("firstTimeClickPlayInMenuScene", self.firstTimeClickPlayInMenuScene);
        v("firstTimeEnterLevelScene", self.firstTimeEnterLevelScene);
        v("firstTimeEnterLevel_1", self.firstTimeEnterLevel_1);
        v("displayCheckIn", self.displayCheckIn);
        v("displayCheckInWithDoubleVideo", self.displayCheckInWithDoubleVideo);
        v("clickCheckInDoubleVideo", self.clickCheckInDoubleVideo);
        v("checkInWithin24", self.checkInWithin24);
        v("checkIn", self.checkIn);
        v("displayShopPanel", self.displayShopPanel);
        v("displayShopPanelWithVideo", self.displayShopPanelWithVideo);
        v("clickShopPanelVideo", self.clickShopPanelVideo);
        v("displayLivesShopWithAddLifeVideo", self.displayLivesShopWithAddLifeVideo);
        v("clickLivesShopAddLiveVideo", self.clickLivesShopAddLiveVideo);
        v("displayFreeRewardWithFreeCoin", self.displayFreeRewardWithFreeCoin);
        v("displayFreeReward_once", self.displayFreeReward_once);
        v("displayFreeReward", self.displayFreeReward);
        v("displayFreeRewardWithVideo", self.displayFreeRewardWithVideo);
        v("displayFreeRewardRank1WithVideo", self.displayFreeRewardRank1WithVideo);
        v("displayFreeRewardRank2WithVideo", self.displayFreeRewardRank2WithVideo);
        v("displayFreeRewardRank3WithVideo", self.displayFreeRewardRank3WithVideo);
        v("clickFreeRewardFreeCoin", self.clickFreeRewardFreeCoin);
        v("clickFreeRewardRank1Video", self.clickFreeRewardRank1Video);
        v("clickFreeRewardRank2Video", self.clickFreeRewardRank2Video);
        v("clickFreeRewardRank3Video", self.clickFreeRewardRank3Video);
        v("spinWithCoinOrVideo", self.spinWithCoinOrVideo);
        v("displaySpinFromLevelScene", self.displaySpinFromLevelScene);
        v("displaySpinWheelWithVideoInLevelScene", self.displaySpinWheelWithVideoInLevelScene);
        v("clickSpinWheelVideoInLevelScene", self.clickSpinWheelVideoInLevelScene);
        v("displaySpinFromGameScene", self.displaySpinFromGameScene);
        v("displaySpinWheelWithVideoInGameScene", self.displaySpinWheelWithVideoInGameScene);
        v("clickSpinWheelVideoInGameScene", self.clickSpinWheelVideoInGameScene);
        v("clickSpinIconInGameScene", self.clickSpinIconInGameScene);
        v("displaySpinPositive", self.displaySpinPositive);
        v("displaySpinWithVideoPositive", self.displaySpinWithVideoPositive);
        v("clickSpinVideoPositive", self.clickSpinVideoPositive);
        v("displayRevive", self.displayRevive);
        v("displayReviveWithVideo", self.displayReviveWithVideo);
        v("clickReviveVideo", self.clickReviveVideo);
        v("reviveWithCoinWithin24", self.reviveWithCoinWithin24);
        v("reviveWithCoin", self.reviveWithCoin);
        v("clickRetryInLose", self.clickRetryInLose);
        v("displayLoseWithVideo", self.displayLoseWithVideo);
        v("clickLoseVideo", self.clickLoseVideo);
        v("displayLevelStart", self.displayLevelStart);
        v("displayLevelStartWithVideo", self.displayLevelStartWithVideo);
        v("clickLevelStartVideo", self.clickLevelStartVideo);
        v("displayAdd3BubbleInGame", self.displayAdd3BubbleInGame);
        v("clickAdd3BubbleInGame", self.clickAdd3BubbleInGame);
        v("displayAdd5BubbleVideoOnStart", self.displayAdd5BubbleVideoOnStart);
        v("clickAdd5BubbleVideoOnStart", self.clickAdd5BubbleVideoOnStart);
        v("displayOpenChestWithDoubleVideo", self.displayOpenChestWithDoubleVideo);
        v("clickOpenChestWithDoubleVideo", self.clickOpenChestWithDoubleVideo);
        v("displayWinWithVideo", self.displayWinWithVideo);
        v("clickWinVideo", self.clickWinVideo);
        v("piggyBankIsFull", self.piggyBankIsFull);
        v("buyFullPiggyBank", self.buyFullPiggyBank);
        v("canBuyPiggyBankOnce", self.canBuyPiggyBankOnce);
        v("buyFiveBubbleOnReviveOnce", self.buyFiveBubbleOnReviveOnce);
        v("clickLevelMapNavigationStart", self.clickLevelMapNavigationStart);
        v("clickLevelMapNavigationEvent", self.clickLevelMapNavigationEvent);
        v("clickLevelMapNavigationShop", self.clickLevelMapNavigationShop);
        v("clickLevelMapNavigationEpisode", self.clickLevelMapNavigationEpisode);
        v("clickLevelMapNavigationRank", self.clickLevelMapNavigationRank);
        v("exitGameWithCoinsless", self.exitGameWithCoinsless);
        v("displayPromotionPackPositive", self.displayPromotionPackPositive);
        v("displayPromotionPackPositiveOnce", self.displayPromotionPackPositiveOnce);
        v("displayRandomBoosterWithVideo", self.displayRandomBoosterWithVideo);
        v("clickRandomBoosterWithVideo", self.clickRandomBoosterWithVideo);
        v("unlockInfinitePropsLevel", self.unlockInfinitePropsLevel);
        v("playWithInfinitePropsIsUnlockedState", self.playWithInfinitePropsIsUnlockedState);
        v("enterFirstLevelTimes", self.enterFirstLevelTimes);
        v("shopProducts", self.shopProducts);
        v("iapSuccess", self.iapSuccess);
        v("iapSuccessInOneDay", self.iapSuccessInOneDay);
        v("iapPurchaseCounts", self.iapPurchaseCounts);
        v("iapMoneySums", self.iapMoneySums);
        v("singleDayOnlineTimesForNewPlayer", self.singleDayOnlineTimesForNewPlayer);
        v("singleDayOnlineTimes", self.singleDayOnlineTimes);
        v("levelModeOnlineTimes", self.levelModeOnlineTimes);
        v("onlineTimesWithin24Hours", self.onlineTimesWithin24Hours);
        v("onlineTimesWithin48Hours", self.onlineTimesWithin48Hours);
        v("playDays", self.playDays);
        v("iceAgeTreasureClickIcon", self.iceAgeTreasureClickIcon);
        v("iceAgeTreasureClickIconOnce", self.iceAgeTreasureClickIconOnce);
        v("iceAgeTreasureStartFirstActivityDaily", self.iceAgeTreasureStartFirstActivityDaily);
        v("iceAgeTreasureStartFirstActivityDailyOnce", self.iceAgeTreasureStartFirstActivityDailyOnce);
        v("iceAgeTreasureLevels", self.iceAgeTreasureLevels);
        v("iceAgeTreasureStartActivityWithVideo", self.iceAgeTreasureStartActivityWithVideo);
        v("iceAgeTreasureStartActivityWithCoin", self.iceAgeTreasureStartActivityWithCoin);
        v("iceAgeTreasureCollectReward", self.iceAgeTreasureCollectReward);
        v("iceAgeTreasureCollectRewardOnce", self.iceAgeTreasureCollectRewardOnce);
        v("iceAgeTreasureLose", self.iceAgeTreasureLose);
        v("passLevels", self.passLevels);
        v("passLevelsWithin24", self.passLevelsWithin24);
        v("watchVideoOrUseCoinSpinWithin24", self.watchVideoOrUseCoinSpinWithin24);
        v("useInGameBoosterWithin24", self.useInGameBoosterWithin24);
        v("useInGameBoosterMoreThan6Within24", self.useInGameBoosterMoreThan6Within24);
        v("buyInGameBoosterWithCoinWithin24", self.buyInGameBoosterWithCoinWithin24);
        v("useInGameBooster", self.useInGameBooster);
        v("useInGameBoosterMoreThan6", self.useInGameBoosterMoreThan6);
        v("buyInGameBoosterWithCoin", self.buyInGameBoosterWithCoin);
        v("startValentinesTreasure", self.startValentinesTreasure);
        v("completeValentinesTreasureMilestones", self.completeValentinesTreasureMilestones);
    }
};

}  // namespace Morvu
