#pragma once
// Turns named moments of play into attribution tokens and sends them through the host. Each token goes
// out every time, once ever (marked in "Morvu_adjust/Event_default") or once a day (marked in
// "Morvu_adjust/event_<day of the year>"); the tokens and thresholds come from the resource "AdjustData".
#include <memory>
#include <string>
#include <string_view>

#include "data/AdjustData.h"
#include "data/AdjustSave.h"
#include "data/PerRuntime.h"

namespace Morvu {

class DataSave2;

class AdjustTracker {
public:
    static constexpr std::string_view s_folderName = "Morvu_adjust";
    static constexpr std::string_view defaultSaveFileName = "Event_default";

    /// The tracker, created and initialised on first use.
    static AdjustTracker& Instance();

    /// Sends `eventName` unless it is empty or already marked in the marks file of the flags (today's
    /// file when `onlyToday`, else the default file when `onlyOnce`); true when it was sent.
    bool SendEvent(const std::string& eventName, bool onlyOnce, bool onlyToday);
    /// Writes both marks files when they changed.
    void Save();
    /// The marks file that SendEvent uses for these flags; null for events sent every time.
    AdjustSave* GetSaveFile(bool eventIsSendOnce, bool eventIsSendOnlyToday);
    /// The bool stored under `eventName` in a key-value store; false without a store.
    static bool IsEventSent(const std::string& eventName, const DataSave2* file);
    static void MarkEventSent(const std::string& eventName, DataSave2& file);

    // Moments with one token each.
    void TrackPlayerFail();
    void TrackWatchVideoEveryTime();
    void TrackWatchVideoToday();
    void TrackWatchInterstitialEveryTime();
    void TrackWatchInterstitialToday();
    bool TrackFirstTimeLaunchGame();
    bool TrackFirstTimeEnterMenuScene();
    bool TrackFirstTimeClickPlayInMenuScene();
    bool TrackFirstTimeEnterLevelScene();
    void TrackFirstTimeEnterLevel_1();
    void TrackDisplayCheckIn();
    void TrackDisplayCheckInPanelWithVideo();
    void ClickCheckInPanelVideo();
    void TrackCheckInWithin24();
    void TrackCheckIn();
    void TrackDisplayShopPanel();
    void TrackDisplayShopPanelWithVideo();
    void TrackClickShopPanelVideo();
    void DisplayLivesShopWithVideo();
    void ClickLivesShopVideo();
    void DisplayFreeRewardWithFreeCoin();
    void DisplayFreeRewardWithVideo();
    void DisplayFreeRewardRank1WithVideo();
    void DisplayFreeRewardRank2WithVideo();
    void DisplayFreeRewardRank3WithVideo();
    void ClickFreeRewardFreeCoin();
    void ClickFreeRewardRank1WithVideo();
    void ClickFreeRewardRank2WithVideo();
    void ClickFreeRewardRank3WithVideo();
    void TrackSpinWithCoinOrVideo();
    void DisplaySpinFromLevelScene();
    void DisplaySpinWithVideoInLevelScene();
    void ClickSpinVideoInLevelScene();
    void DisplaySpinFromGameScene();
    void DisplaySpinWithVideoInGameScene();
    void ClickSpinVideoInGameScene();
    void ClickSpinIconInGameScene();
    void DisplaySpinPositive();
    void DisplaySpinWithVideoPositive();
    void ClickSpinVideoPositive();
    void DisplayRevive();
    void DisplayReviveWithVideo();
    void ClickReviveVideo();
    void TrackReviveWithCoinWithin24();
    void TrackReviveWithCoin();
    void ClickRetryInLose();
    void ClickLoseVideo();
    void DisplayLevelStart();
    void DisplayLevelStartWithVideo();
    void ClickLevelStartVideo();
    void DisplayAdd3BubbleInGame();
    void ClickAdd3BubbleInGame();
    void DisplayAdd5BubbleVideoOnStart();
    void ClickAdd5BubbleVideoOnStart();
    void DisplayOpenChestWithDoubleVideo();
    void ClickOpenChestWithDoubleVideo();
    void DisplayWinWithVideo();
    void ClickWinVideo();
    void PiggyBankIsFull();
    void BuyFullPiggyBank();
    void CanBuyPiggyBankOnce();
    void BuyFiveBubbleOnReviveOnce();
    void ClickLevelMapNavigationStart();
    void ClickLevelMapNavigationEvent();
    void ClickLevelMapNavigationShop();
    void ClickLevelMapNavigationEpisode();
    void ClickLevelMapNavigationRank();
    void ExitGameWithCoinsless();
    void DisplayPromotionPackPositive();
    void DisplayPromotionPackPositiveOnce();
    void DisplayRandomBoosterWithVideo();
    void ClickRandomBoosterWithVideo();
    void PlayWithInfinitePropsUnlockState();
    void IceAgeTreasureStartActivityWithVideo();
    void IceAgeTreasureStartActivityWithCoin();
    void IceAgeTreasureLose();
    void TrackWatchVideoOrUseCoinSpinWithin24();
    void TrackBuyInGameBoosterWithCoinWithin24();
    void TrackBuyInGameBoosterWithCoinToday();
    void TrackStartValentinesTreasure();

    // Moments that choose their token by a count, a level, a product or a threshold.
    void TrackEnterLevel(int levelIndex);
    void TrackFinishLevel(int levelIndex);
    void TrackWatchInterstitial(int count);
    void TrackWatchVideoToday(int count);
    void TrackWatchVideoWithin24(int count);
    void DisplayFreeReward();
    void UnlockInfinitePropsLevel(int level);
    /// `time` in seconds.
    void EnterFirstLevelTime(float time);
    void TrackClickShopProduct(const std::string& productId);
    void PurchaseShopProduct(const std::string& productId);
    void TrackPurchaseAnyShopProduct(bool onlyToday);
    void TrackIapCount(int count);
    void TrackIapMoney(float currentMoney);
    /// The online-time moments take seconds.
    void TrackSingleDayOnlineTimeForNewPlayer(float time);
    void TrackOnlineTimeToday(float time);
    void TrackLevelModeSingleDayOnlineTime(float time);
    void TrackOnlineTimeWith24Hours(float time);
    void TrackOnlineTimeWith48Hours(float time);
    void TrackPlayDays(int playDays);
    void IceAgeTreasureClickIcon();
    void IceAgeTreasureStartFirstActivityDaily();
    void IceAgeTreasureLevelUp(int level);
    void IceAgeTreasureCollectReward();
    void TrackPassLevel(int passCount);
    void TrackPassLevelWithin24(int passCount);
    void TrackUseInGameBoosterWithin24(int count);
    void TrackUseInGameBoosterToday(int count);
    void TrackCompleteValentinesTreasureMilestone(int milestoneIndex);

    const AdjustData& eventData() const { return *m_eventData; }
    int currentDayOfYear() const { return dayOfYear; }

private:
    /// How a token is de-duplicated.
    enum class Mode { EveryTime, OnceEver, OnceADay };
    bool Send(const std::string& eventName, Mode mode);
    /// Sends the token of the first entry whose key equals `key`.
    template <typename Entry, typename Key>
    void SendFirstWith(const std::vector<Entry>& entries, Key Entry::*member, const Key& key, Mode mode);
    /// Sends the token of every entry whose threshold `reached` accepts; with `stopAtFirstMiss` the walk
    /// ends at the first entry it does not accept.
    template <typename Entry, typename Reached>
    void SendReached(const std::vector<Entry>& entries, Reached reached, bool stopAtFirstMiss, Mode mode);
    /// Sends every online-time entry reached by `seconds`.
    void SendOnlineTimes(const std::vector<AdjustData::OnlineTime>& entries, float seconds, bool stopAtFirstMiss,
                         Mode mode);

    /// Opens the default file once and today's file whenever the local day changed.
    void InitFiles();
    /// Deletes the marks files of earlier days.
    void RemoveOldFiles();
    static std::string DayFileName(int day);

    std::unique_ptr<AdjustData> m_eventData;
    std::unique_ptr<AdjustSave> defaultSaveFile;
    std::unique_ptr<AdjustSave> currentDaySaveFile;
    int dayOfYear = -1;

    static inline PerRuntime<AdjustTracker> sInstance;
};

}  // namespace Morvu
