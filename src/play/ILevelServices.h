#pragma once
// The outside services the level reports to and asks: analytics, ads, the live features that collect from a
// play, and the app's automatic level test.
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleGamePreBoosterType.h"
#include "board/BubbleKind.h"
#include "core/LevelName.h"
#include "core/LevelStatus.h"
#include "data/GameItemName.h"

namespace Morvu::BubbleGameNS {

class LevelMapStartContext;

/// What the level controller, its statistics and the collection hand-over ask of the services around the game
/// scene. The base class is the real thing: analytics go to the analytics front-end, ads to the ad helpers,
/// the app's test mode is read from the app. The live features are not part of the game yet, so the base
/// answers that none of them collects; the live-ops systems override those calls when they join. Tests put a
/// recording double in its place.
class ILevelServices {
public:
    /// Everything a finished play reports, in the order the analytics front-end takes it.
    struct LevelCompleteReport {
        LevelName levelName;
        int seconds = 0;
        bool win = false;
        int leftBubbleCount = 0;
        int usePlayerBoosterCount = 0;
        int useEnergyBoosterCount = 0;
        int reviveCount = 0;
        int retryCount = 0;
        int lives = 0;
        int score = 0;
        int shootCount = 0;
        int coin = 0;
        int rate = 0;
        int watchVideoCount = 0;
        int extraBubbleCount = 0;
        int switchSlotCount = 0;
        LevelStatus levelStatus;
    };

    virtual ~ILevelServices() = default;

    /// The services as they are; used wherever no other is set.
    static ILevelServices& Default();

    // Analytics.
    virtual void VisitGameScreen();
    virtual void LevelStart(const LevelName& levelName, const LevelStatus& levelStatus, int targetType,
                            const std::vector<BubbleGamePreBoosterType>& preBoosters, bool isAddBallsFromRewardVideo,
                            bool isAddBoosterFromRewardVideo);
    virtual void LevelComplete(const LevelCompleteReport& report);
    virtual void LevelRevive(const LevelName& levelName, const LevelStatus& levelStatus,
                             const std::vector<BubbleGamePreBoosterType>& preBoosters, bool isAddBallsFromRewardVideo,
                             bool isAddBoosterFromRewardVideo, int reviveCount, bool payedWithCoin);
    virtual void ShowSpecialLevelOffer(int levelIndex);
    /// The player's lives and coins, sent with a level's end.
    virtual int GetLivesCount() const;
    virtual int GetCoinCount() const;

    // The loss and the revive.
    virtual void ShowDontGiveUpOffer(int levelIndex);
    virtual void OnReviveWithCoin();
    /// The app's statistics of passed levels, won or lost.
    virtual void OnPassLevel(const LevelName& levelName, bool isWin);
    /// The player's lives are unlimited for now (then `GetLivesCount` does not matter).
    virtual bool IsUnlimitedLives() const;
    /// Takes coins from the inventory (marking it for the next save).
    virtual void SpendCoins(int count);
    /// The stock and the running timer of a pre-level booster item; consuming takes one from the stock.
    virtual int GetItemCount(GameItemName::Name item) const;
    virtual float GetItemTime(GameItemName::Name item) const;
    virtual void ConsumeItem(GameItemName::Name item);
    /// The level group's save is written at the next save trigger.
    virtual void MarkLevelSaveDirty(const LevelName& levelName);
    /// The purchase front-end has initialised.
    virtual bool IsIapInitialized() const;

    // Ads.
    virtual void ShowInterstitial(const std::string& pageName);
    virtual bool HasRewardVideo(const std::string& pageName) const;
    virtual void RequestBannerShow(const void* who, bool top);
    virtual void RequestBannerHide(const void* who);

    // The app.
    /// The app plays every level in turn by itself, for testing.
    virtual bool IsAutoLoadLevelTestMode() const;

    // A level's result, the rewards of a win and the way out of the level.
    virtual void LevelScore(const LevelName& levelName, int score);
    virtual void LevelUP(const LevelName& levelName);
    virtual void LevelQuit(const LevelName& levelName);
    virtual void RestartLevel(int levelIndex);
    /// The star chest takes the stars a win added to the level's best.
    virtual void OnStarCollectOnWin(const LevelName& levelName, int stars);
    /// The coins a first win with `stars` stars pays.
    virtual int GetWinCoinForLevel(const LevelName& levelName, int stars) const;
    /// Adds `count` of an item to the player's inventory.
    virtual void AddInventoryItem(GameItemName::Name item, int count);
    /// Writes every store now.
    virtual void SaveGameData();
    /// The rate prompt is due after a win at this level index; the game has no rate prompt yet.
    virtual bool ShouldShowRateForLevel(int levelIndex) const { return false; }
    virtual void OnRateUIShown(int levelIndex) {}
    /// The delay after a win's emission on a Windows desktop build, in seconds; none elsewhere.
    virtual float WinDelay() const;
    /// Leaves the game scene for the level map, or for the level editor.
    virtual void ShowLevelMap(std::shared_ptr<LevelMapStartContext> context);
    virtual void StartEditorScene();

    // Live features that collect from a won level.
    /// The daily booster activity counts boosters.
    virtual bool CanDoCollection() const { return false; }
    virtual void AddCollectionForTemp(BubbleKind::Type kind, int count) {}
    /// The seasonal collection event runs.
    virtual bool IsTreasureActivityStarted() const { return false; }
    virtual void AddTreasureCollectionOnly(int count) {}
    /// The season pass collects.
    virtual bool CanSeasonCollectItem() const { return false; }
    virtual void AddSeasonCollectionInCache(int count) {}
};

}  // namespace Morvu::BubbleGameNS
