#pragma once
// The one door through which the game reports what the player does. Each operation fans out to the
// analytics service (only once MorvuFirebase has it ready), the host's level reports (main-group levels
// only), the standard analytics events and the attribution tracker.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/LevelName.h"
#include "core/LevelStatus.h"
#include "data/PerRuntime.h"

namespace Morvu {

class GameItem;

class MorvuAnalytics {
public:
    static constexpr const char* kPlaySpinWheelName = "PlaySpinWheel";
    static constexpr const char* kCompleteTime = "CompleteTime";
    static constexpr const char* kSource = "Source";

    /// Where game items came from or went to; the member name is sent.
    enum class GameItemTransactionContext : int { store = 0, video = 1, spinWheel = 2, inGameStore = 3, livesShop = 4 };
    enum class ScreenType : int { LevelMap = 0, Game = 1 };
    /// What the player used to reach an action; the member name is sent.
    enum class EventSource : int {
        None = 0, Win = 1, LevelSetting = 2, InGame = 3, MenuSettings = 4, LevelWorld = 5, InGameLevel = 6
    };

    static const char* ToString(GameItemTransactionContext context);
    static const char* ToString(ScreenType type);
    static const char* ToString(EventSource source);

    /// The single instance, created on first use.
    static MorvuAnalytics& Instance();
    /// The analytics service's app object exists.
    static bool HasFirebase();
    /// "level-{0}" with levelIndex + 1.
    static std::string LevelIndexToString(int levelIndex);
    /// The text of a level goal type: 1 clear all colour bubbles, 2 collect, anything else unknown.
    std::string GetTargetNiceName(int targetType) const;

    // Level events. Arguments the reports do not use are accepted as the level controller hands them over.
    template <typename PreBoosters>
    void LevelStart(const LevelName& levelName, [[maybe_unused]] const LevelStatus& levelStatus,
                    [[maybe_unused]] int targetType, [[maybe_unused]] const PreBoosters& preBoosters,
                    [[maybe_unused]] bool isAddBallsFromRewardVideo, [[maybe_unused]] bool isAddBoosterFromRewardVideo) {
        LevelStart(levelName);
    }
    void LevelStart(const LevelName& levelName);
    void LevelScore(const LevelName& levelName, int score);
    void LevelComplete(const LevelName& levelName, int seconds, bool win, int leftBubbleCount,
                       int usePlayerBoosterCount, int useEnergyBoosterCount, int reviveCount, int retryCount,
                       int lives, int score, int shootCount, int coin, int rate, int watchVideoCount,
                       int extraBubbleCount, int switchSlotCount, const LevelStatus& levelStatus);
    /// Records nothing.
    template <typename PreBoosters>
    void LevelRevive(const LevelName&, const LevelStatus&, const PreBoosters&, bool, bool, int, bool) {}
    void LevelQuit(const LevelName& levelName);
    void LevelUP(const LevelName& levelName);

    // Other events.
    void SetUserProperty(int appLaunchCount, int playDays);
    void ItemAcquired(const GameItem& item, int amount, GameItemTransactionContext context);
    void ItemSpend(const GameItem& item, int amount, GameItemTransactionContext context);
    /// Nothing at all while the level registry has not loaded.
    void BuyProduct(const std::string& productId);
    void Share(EventSource source);
    void Rate(EventSource source);
    void Feedback(EventSource source);
    void VisitScreen(ScreenType type);
    void OpenStarChest(int count);
    void OpenLevelChest(int count);
    void RestartLevel(int levelIndex);
    void ShowSpecialLevelOffer(int levelIndex);
    void ShowDontGiveUpOffer(int levelIndex);
    void GoldPassActivityLevelUp(int level);
    void ShowGoldPassActivityScreen();
    void PlaySpinWheel();
    /// A rewarded video earned its reward: reported with the current scene and its playing level.
    void PlayVideo(const std::string& source);
    void PlayVideo(const std::string& sceneName, const LevelName& levelName, const std::string& source);
    void HarvestCoin(const LevelName& levelName, int allCoin, int coinAdded, bool isDouble);
    void MainPageUI(int UIName);
    void SendUnlockCoinToPlayLaterTest(int value);
    void SetCoinToPlayLaterUserProperty(int value);
    void SetLevelSelection(int value, bool firebaseOnly);
    void FirstTimeEnterLevelScene();
    void StartValentinesTreasure();
    void IceAgeTreasure_Start(int count, int countAcc, const std::string& startSource);
    void IceAgeTreasure_LevelUp(int level, int count, int countAcc);
    void IceAgeTreasure_Lose(int level, int count, int countAcc);
    void IceAgeTreasure_Collect(int level, int countAcc);
    /// Writes the exception to the log as an exception; nothing of it is sent anywhere.
    static void ReportException(const std::exception& e);
    static void ReportException(std::string_view message);
    void CompleteEasterEgg() {}
    void TrackEnterEasterEggMap() {}
    void DisplayEasterPack() {}
    void DisplayEasterSale() {}

    // Attribution only.
    void TrackPlayDays(int playDays);
    void EnterFirstLevelTime(float time);
    void UnlockInfinitePropsLevel(int level);
    void CompleteValentinesTreasureMilestone(int milestoneIndex);
    void FirstTimeLaunchGame();
    void FirstTimeEnterMenuScene();
    void FirstTimeClickPlayInMenuScene();
    void DisplayCheckIn();
    void DisplayCheckInDoubleVideo();
    void ClickCheckInDoubleVideo();
    void DisplayFreeRewardRank1Video();
    void DisplayFreeRewardRank2Video();
    void DisplayFreeRewardRank3Video();
    void ClickFreeRewardRank1Video();
    void ClickFreeRewardRank2Video();
    void ClickFreeRewardRank3Video();
    void DisplayLivesShopWithVideo();
    void ClickLivesShopVideo();
    void DisplayFreeReward();
    void DisplayFreeRewardWithFreeCoin();
    void DisplayFreeRewardWithVideo();
    void ClickFreeRewardFreeCoin();
    void DisplaySpinFromLevelScene();
    void DisplaySpinWithVideoInLevelScene();
    void ClickSpinVideoInLevelScene();
    void ClickSpinIconInGameScene();
    void DisplaySpinFromGameScene();
    void DisplaySpinWithVideoInGameScene();
    void ClickSpinVideoInGameScene();
    void DisplayRevive();
    void DisplayReviveWithVideo();
    void ClickReviveVideo();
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
    void CanBuyPiggyBankOnce();
    void BuyFullPiggyBank();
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
    void DisplaySpinPositive();
    void DisplaySpinWithVideoPositive();
    void ClickSpinVideoPositive();
    void PlayWithInfinitePropsUnlockState();
    void IceAgeTreasureClickIcon();
    void IceAgeTreasureStartActivityWithVideo();
    void IceAgeTreasureStartActivityWithCoin();

private:
    /// The name of the level's group, or none when the registry does not hold that group.
    static std::optional<std::string> GroupName(int group);

    static inline PerRuntime<MorvuAnalytics> sInstance;
};

}  // namespace Morvu
