/*
 * Turns the configured price tables into coin amounts and runs the harvest timer on a stored
 * record. Awake comes first, because it attaches that record and switches the system off when the
 * tables fail validation. Price lookups go from a level index to a level number, then to its band,
 * and add surcharges or rounding where they apply. OnLevelLoaded restores the pending harvest
 * date, OnLongTick marks the harvest ready once that date has passed, and Harvest begins the next
 * wait.
 */
#include "data/CoinSystem.h"

#include <algorithm>
#include <cmath>

#include "data/GameDataConfig.h"
#include "data/MorvuAnalytics.h"
#include "engine/core/Log.h"

namespace Morvu {
namespace {
using Name = GameItemName::Name;

// A range test, so it depends on the order of the enum's values: a name placed between these two
// counts as a booster.
bool IsBooster(Name name) { return name >= Name::Bomb && name <= Name::FireElf; }

// Halves go to the even neighbour.
float RoundHalfEven(float value) { return std::nearbyint(value); }
}  // namespace

// Without a configuration the tables are empty, so band lookups give 0 instead of failing.
const CoinsData& CoinSystem::Prices() {
    static const CoinsData kNoPrices;
    GameConfig* config = GameDataConfig::DefaultInstance()->GetConfig();
    return config ? config->coinsData : kNoPrices;
}

void CoinSystem::Awake() {
    GameSystem<CoinSystem>::Awake();
    m_data = GameStorage::GetData().coinSystemData;
    // A new record is also put into the storage, so that later changes through m_data reach the
    // saved data.
    if (!m_data) m_data = GameStorage::GetData().coinSystemData = GameStorage::CoinSystemData::Create();
    GameConfig* config = GameDataConfig::DefaultInstance()->GetConfig();
    m_isCoinSystemEnabled = config && config->enableCoinSystem;
    if (m_isCoinSystemEnabled) {
        // The lookups answer 0 for a missing band or booster, so incomplete tables would quietly
        // make things free; the check turns the system off instead.
        const std::string problem = Prices().Validate();
        if (!problem.empty()) {
            Engine::Log::Error("The coin prices of the game configuration are incomplete (" + problem +
                               "); the coin system is off");
            m_isCoinSystemEnabled = false;
        }
    }
    // Restores the delay from an earlier session. A level of 0 holds nothing back.
    m_coinToPlayUnlockLevel =
        m_data->isEnableCoinToPlayLaterInited_v1 && m_data->enableCoinToPlayLaterValue == kCoinToPlayLaterDelayedValue
            ? Prices().coinToPlayLaterUnlockLevel
            : 0;
}

void CoinSystem::SetupEnableCoinToPlayLater(int value) {
    // The first value is final, even when it is 0. A value of 0 sets just the user property, and
    // only the delayed value moves the unlock level.
    if (m_data->isEnableCoinToPlayLaterInited_v1) return;
    m_data->isEnableCoinToPlayLaterInited_v1 = true;
    m_data->enableCoinToPlayLaterValue = value;
    if (value != 0) {
        if (value == kCoinToPlayLaterDelayedValue) m_coinToPlayUnlockLevel = Prices().coinToPlayLaterUnlockLevel;
        MorvuAnalytics::Instance().SendUnlockCoinToPlayLaterTest(value);
    }
    MorvuAnalytics::Instance().SetCoinToPlayLaterUserProperty(value);
}

bool CoinSystem::CanPlayLevelForFreeWhenNoCoin(const LevelName& levelName) {
    // The limit is exclusive: with a limit of 10, index 8 (level 9) is free and index 9 (level 10)
    // is not.
    return LevelNameToLevel(levelName) < Prices().freePlayLevelLimit;
}

int CoinSystem::GetCoinForLevel(const LevelName& levelName, bool dataOnly) const {
    if (!m_isCoinSystemEnabled || !levelName.IsMainGroup()) return 0;
    const int level = LevelNameToLevel(levelName);
    // dataOnly skips this delay but not the checks above, so win and harvest amounts ignore the
    // unlock level yet are still 0 outside the main group.
    if (level < m_coinToPlayUnlockLevel && !dataOnly) return 0;
    const CoinsData& prices = Prices();
    return CoinsData::InBand(prices.levelCoins, prices.BandOf(level));
}

int CoinSystem::GetWinCoinForLevel(const LevelName& levelName, int stars) const {
    if (!m_isCoinSystemEnabled) return 0;
    const int coins = GetCoinForLevel(levelName, true);
    // The integer division drops the part below a whole hundred: 250 coins, 2 stars and 10 percent
    // give 250 + 2 * 2 * 10 = 290.
    return coins + stars * (coins / 100) * Prices().winCoinPercentPerStar;
}

int CoinSystem::GetCoinForHarvest(const LevelName& levelName) const {
    return Prices().harvestCoinFactor * GetCoinForLevel(levelName, true);
}

float CoinSystem::BasePrize(Name itemName, int levelIndex) {
    const CoinsData& prices = Prices();
    const CoinsData::BoosterPrice* booster = prices.FindBooster(GameItemName::ToString(itemName));
    if (!booster) return 0.0f;
    // Bands are looked up by level number, hence the index plus 1.
    return static_cast<float>(CoinsData::InBand(booster->prices, prices.BandOf(levelIndex + 1)));
}

// Keeps the step at 1 or more, since the prices are divided by it and the empty tables hold 0.
int CoinSystem::PriceStep() { return std::max(1, Prices().priceStep); }

int CoinSystem::GetBoosterPrize(Name itemName, const LevelName& levelName, int usedTime) const {
    if (!IsBooster(itemName)) return 0;
    const CoinsData& prices = Prices();
    // The minus 1 cancels the plus 1 in BasePrize, so the configured level number itself picks the
    // band.
    const int levelIndex =
        m_isCoinSystemEnabled ? std::max(levelName.index(), 0) : prices.systemOffLevelNumber - 1;
    float price = BasePrize(itemName, levelIndex);
    const CoinsData::BoosterPrice* booster = prices.FindBooster(GameItemName::ToString(itemName));
    // Uses 0 and 1 both cost the base price. With base 100 and divisor 4, the third use costs 100
    // + 25 * 2 = 150.
    if (m_isCoinSystemEnabled && booster && booster->useSurchargeDivisor > 0)
        price = price + (price / static_cast<float>(booster->useSurchargeDivisor)) *
                            static_cast<float>(std::max(0, usedTime - 1));
    const float step = static_cast<float>(PriceStep());
    // Ties go to the even multiple: with a step of 20, 150 is 7.5 steps and becomes 160, while 130
    // is 6.5 steps and becomes 120.
    return static_cast<int>(RoundHalfEven(price / step) * step);
}

std::vector<int> CoinSystem::GetBoosterBundlePrize(Name itemName, const LevelName& levelName) const {
    // Use 0 keeps the surcharge out of bundles. The single price is already rounded, and the
    // bundle total is rounded again.
    const float single = static_cast<float>(GetBoosterPrize(itemName, levelName, 0));
    const float step = static_cast<float>(PriceStep());
    std::vector<int> result;
    for (const CoinsData::Bundle& bundle : Prices().bundles)
        result.push_back(
            static_cast<int>(RoundHalfEven(single * static_cast<float>(bundle.count) * bundle.rate / step) * step));
    return result;
}

int CoinSystem::GetBaseCoinForRevive(int levelIndex) {
    const CoinsData& prices = Prices();
    return CoinsData::InBand(prices.revivePrices, prices.BandOf(levelIndex + 1));
}

int CoinSystem::GetCoinForRevive(int levelIndex, int reviveLevel) const {
    const CoinsData& prices = Prices();
    if (!m_isCoinSystemEnabled) return reviveLevel * prices.systemOffRevivePrice;
    float price = static_cast<float>(GetBaseCoinForRevive(levelIndex));
    // The cap freezes the surcharge, not the revives: with price 100, rate 0.5 and cap 4, the
    // sixth revive costs the same as the fourth, 100 + 50 * 3 = 250. Any fraction is cut off.
    const int revive = std::min(reviveLevel, prices.reviveSurchargeCap);
    price = price + price * prices.reviveSurchargeRate * static_cast<float>(std::max(0, revive - 1));
    return static_cast<int>(price);
}

void CoinSystem::SetNextHarvest(Engine::DateTime date) {
    m_nextHarvestDate = date;
    m_data->nextHarvestDate = date.ToBinary();
}

void CoinSystem::OnLevelLoaded() {
    GameSystem<>::OnLevelLoaded();
    if (m_data->canHarvest) return;
    const Engine::DateTime now = Engine::DateTime::Now();
    const CoinsData& prices = Prices();
    if (m_data->nextHarvestDate != 0) {
        m_nextHarvestDate = Engine::DateTime::FromBinary(m_data->nextHarvestDate);
        // A stored date can lie too far ahead, for instance after the device clock was set back;
        // it is then shortened to the maximum wait.
        const Engine::DateTime latest = now.AddSeconds(prices.harvestMaxAheadMinutes * 60.0);
        if (m_nextHarvestDate <= now) m_data->canHarvest = true;
        else if (m_nextHarvestDate > latest) SetNextHarvest(latest);
    } else {
        SetNextHarvest(now.AddSeconds(prices.harvestIntervalMinutes * 60.0));
    }
}

void CoinSystem::OnLongTick(float) {
    // The stored date is read only in OnLevelLoaded, so before that there is no valid date to
    // compare.
    if (!m_isLevelLoaded || m_data->canHarvest) return;
    if (m_nextHarvestDate <= Engine::DateTime::Now()) {
        m_data->canHarvest = true;
        m_data->nextHarvestDate = 0;
        m_nextHarvestDate = Engine::DateTime::MinValue();
    }
}

void CoinSystem::Harvest() {
    // Without this guard a repeated call would restart the interval and count a harvest that never
    // took place.
    if (!m_data->canHarvest) return;
    m_data->canHarvest = false;
    SetNextHarvest(Engine::DateTime::Now().AddSeconds(Prices().harvestIntervalMinutes * 60.0));
    m_data->harvestCount += 1;
}

double CoinSystem::GetNextHarvestTimeSpan() const {
    if (m_data->canHarvest) return 0.0;
    // Can be 0 shortly before CanHarvest turns true, because the flag waits for the next long
    // tick.
    return std::max(0.0, m_nextHarvestDate.SecondsSince(Engine::DateTime::Now()));
}

}  // namespace Morvu
