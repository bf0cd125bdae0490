#pragma once
// The game system that prices things in coins: the coins a level pays, booster, bundle and revive
// prices, a coin harvest that becomes ready at intervals, and the coin-to-play-later test that can hold
// back level coins. The prices are authored in the game configuration ("coinsData"); with the coin
// system switched off there, levels pay nothing and prices fall back to the configuration's fixed ones.
// Coins are the inventory's Coin item; this system never changes the inventory.
#include <memory>
#include <vector>

#include "core/LevelName.h"
#include "data/CoinsData.h"
#include "data/GameItemName.h"
#include "data/GameStorage.h"
#include "data/GameSystem.h"
#include "engine/core/Clock.h"

namespace Morvu {

class CoinSystem : public GameSystem<CoinSystem> {
public:
    /// The test value under which level coins wait until `coinToPlayLaterUnlockLevel`.
    static constexpr int kCoinToPlayLaterDelayedValue = 2;

    bool IsCoinSystemEnabled() const { return m_isCoinSystemEnabled; }
    bool IsEnableCoinToPlayLaterInited() const { return m_data->isEnableCoinToPlayLaterInited_v1; }
    /// Takes the coin-to-play-later test value once; later calls change nothing.
    void SetupEnableCoinToPlayLater(int value);

    /// A level's number: its index within its group plus 1.
    static int LevelNameToLevel(const LevelName& levelName) { return levelName.index() + 1; }
    static bool CanPlayLevelForFreeWhenNoCoin(const LevelName& levelName);

    /// The coins a main-group level pays; 0 with the system off, and below the coin-to-play-later level
    /// unless `dataOnly`.
    int GetCoinForLevel(const LevelName& levelName, bool dataOnly) const;
    /// The coins of a won level with its stars.
    int GetWinCoinForLevel(const LevelName& levelName, int stars) const;
    int GetCoinForHarvest(const LevelName& levelName) const;
    /// The coin price of one booster on its `usedTime`-th use in the level.
    int GetBoosterPrize(GameItemName::Name itemName, const LevelName& levelName, int usedTime) const;
    /// The prices of the configuration's bundles (1, 3 and 9 boosters as shipped).
    std::vector<int> GetBoosterBundlePrize(GameItemName::Name itemName, const LevelName& levelName) const;
    /// The coin price of the `reviveLevel`-th revive in the level of index `levelIndex`.
    int GetCoinForRevive(int levelIndex, int reviveLevel) const;
    static int GetBaseCoinForRevive(int levelIndex);

    static float GetBasePrizeForBomb(int levelIndex) { return BasePrize(GameItemName::Name::Bomb, levelIndex); }
    static float GetBasePrizeForRainbow(int levelIndex) { return BasePrize(GameItemName::Name::Rainbow, levelIndex); }
    static float GetBasePrizeForLighing(int levelIndex) { return BasePrize(GameItemName::Name::Lightning, levelIndex); }
    static float GetBasePrizeForFireBall(int levelIndex) { return BasePrize(GameItemName::Name::Fireball, levelIndex); }
    static float GetBasePrizeForAddFiveBubble(int levelIndex) {
        return BasePrize(GameItemName::Name::AddBubble, levelIndex);
    }
    static float GetBasePrizeForFireElf(int levelIndex) { return BasePrize(GameItemName::Name::FireElf, levelIndex); }
    static float GetBasePrizeForSuperShooter(int levelIndex) {
        return BasePrize(GameItemName::Name::SuperShooter, levelIndex);
    }

    void OnLevelLoaded() override;
    void OnLongTick(float deltaTime) override;
    bool CanHarvest() const { return m_data->canHarvest; }
    /// Starts the next interval; the caller grants `GetCoinForHarvest` coins.
    void Harvest();
    /// Seconds until the next harvest; 0 while one is ready or once its time has passed.
    double GetNextHarvestTimeSpan() const;

    /// When the next harvest becomes ready (the unset date when none is pending).
    Engine::DateTime m_nextHarvestDate;
    std::shared_ptr<GameStorage::CoinSystemData> m_data;
    bool m_isCoinSystemEnabled = false;
    /// The level number from which levels pay coins: 0, or the configuration's level under the test.
    int m_coinToPlayUnlockLevel = 0;

protected:
    void Awake() override;

private:
    /// The configuration's prices, or empty tables when the configuration is missing.
    static const CoinsData& Prices();
    static float BasePrize(GameItemName::Name itemName, int levelIndex);
    static int PriceStep();
    void SetNextHarvest(Engine::DateTime date);
};

}  // namespace Morvu
