/*
 * Pins the coin economy down to exact numbers: what levels, wins and harvests pay, what boosters,
 * bundles and revives cost, and when a harvest is ready. A test puts a configuration in place,
 * either the shipped one or a changed copy, and then creates the component, in that order. Timer
 * tests load the levels, move the local clock and send a tick through GameSystemManager before
 * they look at the harvest state. Saved state is checked across Restart, after which a new
 * component has to be created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/CoinSystem.h"
#include "data/GameStorage.h"
#include "data/GameSystemManager.h"
#include "data/MorvuFirebase.h"
#include "engine/core/Clock.h"
#include "engine/kernel/GameObject.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

using Engine::DateTime;
using Engine::LocalClock;
using Engine::LogCapture;
using Name = GameItemName::Name;

// Level numbers start at 1 and indexes at 0, so Main(1) is index 0 of group 0. Main(0) yields
// index -1, which the price tests use on purpose.
LevelName Main(int levelNumber) { return LevelName(0, levelNumber - 1); }

class CoinSystemTest : public Testing::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        UseResources({{"Game Data Config", ShippedConfig().dump()}});
    }
    /// The shipped game configuration, to be changed by a test.
    static nlohmann::ordered_json ShippedConfig() {
        // Parses the file anew on each call, so a test can edit its copy without touching that of
        // another test.
        return nlohmann::ordered_json::parse(
            ReadFile(Engine::Paths::Combine(Engine::Paths::sourceAssetsPath(), "Resources/Game Data Config.json")));
    }
    CoinSystem* Create() { return Engine::GameObject::Create("Coins")->AddComponent<CoinSystem>(); }
    CoinSystem* CreateWith(const nlohmann::ordered_json& config) {
        UseResources({{"Game Data Config", config.dump()}});
        return Create();
    }
    CoinSystem* CreateSwitchedOff() {
        auto config = ShippedConfig();
        config["enableCoinSystem"] = false;
        return CreateWith(config);
    }
    static void LongTick() { GameSystemManager::Instance().OnTick(0.1f); }
    static DateTime Now() { return DateTime::Now(); }
};

struct LevelCoinCase {
    LevelName level;
    int coins;
};

TEST_F(CoinSystemTest, LevelCoinsFollowTheLevelBands) {
    CoinSystem* coins = Create();
    ASSERT_TRUE(coins->IsCoinSystemEnabled());
    // The bands change after levels 50, 100, 150 and 200, so both sides of each edge are listed. A
    // harvest pays three times the level coins: level 51 gives 200 and harvests 600. Group 2 and
    // the invalid name pay nothing.
    const std::vector<LevelCoinCase> cases = {
        {Main(1), 100},   {Main(50), 100},  {Main(51), 200},  {Main(100), 200},       {Main(101), 300},
        {Main(150), 300}, {Main(151), 400}, {Main(200), 400}, {Main(201), 500},       {Main(900), 500},
        {LevelName(2, 0), 0} /* rescue group */,              {LevelName::InvalidLevelName, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(coins->GetCoinForLevel(c.level, false), c.coins) << c.level.ToString();
        EXPECT_EQ(coins->GetCoinForHarvest(c.level), 3 * c.coins) << c.level.ToString();
    }
}

TEST_F(CoinSystemTest, WinCoinsAddTenPercentPerStarInWholeHundreds) {
    CoinSystem* coins = Create();
    struct Case {
        LevelName level;
        int stars;
        int coins;
    };
    // Each star adds a tenth of the level coins: level 51 pays 200, so three stars make 200 + 3 ×
    // 20 = 260, and no stars leave the base.
    for (const Case& c : std::vector<Case>{{Main(51), 3, 260},
                                           {Main(1), 0, 100},
                                           {Main(1), 3, 130},
                                           {Main(120), 2, 360},
                                           {Main(300), 1, 550},
                                           {LevelName(2, 4), 3, 0}})
        EXPECT_EQ(coins->GetWinCoinForLevel(c.level, c.stars), c.coins) << c.level.ToString() << " " << c.stars;
}

struct BoosterCase {
    Name item;
    int levelNumber;
    int usedTime;
    int price;
};

TEST_F(CoinSystemTest, BoosterPricesOverLevelsAndUses) {
    CoinSystem* coins = Create();
    // The first use costs the base, and use 0 counts like use 1. Further bombs add a third of the
    // base: 150 becomes 200 on the second use at level 1, and 450 becomes 450 + 2 × 150 = 750 on
    // the third at level 120. AddBubble and SuperShooter keep their base even at uses 5 and 9.
    // Coin, Lives and None have no price and give 0.
    const std::vector<BoosterCase> cases = {
        {Name::Bomb, 120, 3, 750},         {Name::Bomb, 1, 0, 150},           {Name::Bomb, 1, 1, 150},
        {Name::Bomb, 1, 2, 200},           {Name::Rainbow, 210, 2, 1000},     {Name::Lightning, 1, 2, 300},
        {Name::Lightning, 150, 4, 1120},   {Name::Fireball, 1, 3, 300},       {Name::Fireball, 180, 2, 1000},
        {Name::AddBubble, 1, 5, 120},      {Name::AddBubble, 60, 1, 500},     {Name::SuperShooter, 1, 9, 80},
        {Name::SuperShooter, 160, 1, 600}, {Name::FireElf, 101, 3, 600},      {Name::FireElf, 999, 1, 1000},
        {Name::Coin, 10, 1, 0},            {Name::Lives, 10, 1, 0},           {Name::None, 10, 1, 0},
        {Name::Rainbow, 0, 1, 150} /* a negative index prices as level 1 */,
    };
    for (const auto& c : cases)
        EXPECT_EQ(coins->GetBoosterPrize(c.item, Main(c.levelNumber), c.usedTime), c.price)
            << GameItemName::ToString(c.item) << " level " << c.levelNumber << " use " << c.usedTime;
}

TEST_F(CoinSystemTest, BasePricesAreTheTableForTheLevelNumberAfterTheIndex) {
    Create();
    // The argument is an index, and the table is read for the number one higher: 119 means level
    // 120. Unlike GetBoosterPrize, which prices a negative index as level 1, these functions read
    // -1 as level number 0 and use the band up to 0.
    EXPECT_EQ(CoinSystem::GetBasePrizeForBomb(119), 450.0f);
    EXPECT_EQ(CoinSystem::GetBasePrizeForRainbow(-1), 750.0f) << "level number 0 is the band up to 0";
    EXPECT_EQ(CoinSystem::GetBasePrizeForLighing(100), 700.0f);
    EXPECT_EQ(CoinSystem::GetBasePrizeForFireBall(200), 1000.0f);
    EXPECT_EQ(CoinSystem::GetBasePrizeForAddFiveBubble(0), 120.0f);
    EXPECT_EQ(CoinSystem::GetBasePrizeForSuperShooter(0), 80.0f);
    EXPECT_EQ(CoinSystem::GetBasePrizeForFireElf(50), 400.0f);
    EXPECT_EQ(CoinSystem::GetBaseCoinForRevive(-1), 1000);
    EXPECT_EQ(CoinSystem::GetBaseCoinForRevive(59), 400);
}

TEST_F(CoinSystemTest, BundlesOfThreeAndNineCostEightyAndSixtyPercent) {
    CoinSystem* coins = Create();
    using Prices = std::vector<int>;
    // Bundles hold 1, 3 and 9 pieces, and the discounted total is rounded to whole tens: 3 × 120 ×
    // 0.8 = 288 becomes 290, and 9 × 120 × 0.6 = 648 becomes 650. An item without a price gives
    // three zeros.
    EXPECT_EQ(coins->GetBoosterBundlePrize(Name::AddBubble, Main(1)), (Prices{120, 290, 650}));
    EXPECT_EQ(coins->GetBoosterBundlePrize(Name::SuperShooter, Main(1)), (Prices{80, 190, 430}));
    EXPECT_EQ(coins->GetBoosterBundlePrize(Name::Bomb, Main(120)), (Prices{450, 1080, 2430}));
    EXPECT_EQ(coins->GetBoosterBundlePrize(Name::Gem, Main(1)), (Prices{0, 0, 0}));
}

TEST_F(CoinSystemTest, PricesRoundHalvesToEvenInSinglePrecision) {
    auto config = ShippedConfig();
    auto& bomb = config["coinsData"]["boosterPrices"][0];
    ASSERT_EQ(bomb["item"], "Bomb");
    // One price per level band, the first being for numbers up to 0. Level 1 thus reads 25, level
    // 51 reads 35 and level 101 reads 100.
    bomb["prices"] = {100, 25, 35, 100, 100, 100};
    // 100 × 0.45 is 44.99999... in single precision (45.000000000000007 in double precision).
    config["coinsData"]["bundles"] = {{{"count", 1}, {"rate", 0.25}}, {{"count", 1}, {"rate", 0.75}},
                                      {{"count", 1}, {"rate", 0.45}}};
    CoinSystem* coins = CreateWith(config);
    ASSERT_TRUE(coins->IsCoinSystemEnabled());
    EXPECT_EQ(coins->GetBoosterPrize(Name::Bomb, Main(1), 1), 20) << "2.5 goes down to 2";
    EXPECT_EQ(coins->GetBoosterPrize(Name::Bomb, Main(51), 1), 40) << "3.5 goes up to 4";
    // At a base of 100 the first two bundles are 25 and 75; in tens that is 2.5 and 7.5, which go
    // to the even neighbours 2 and 8, giving 20 and 80.
    EXPECT_EQ(coins->GetBoosterBundlePrize(Name::Bomb, Main(101)), (std::vector<int>{20, 80, 40}));
}

TEST_F(CoinSystemTest, RevivesCostTheBaseThenHalfAgainThenTwice) {
    CoinSystem* coins = Create();
    struct Case {
        int levelIndex;
        int reviveLevel;
        int price;
    };
    // The second revive costs 1.5 times the base and the third twice; later ones stay there, so
    // revive 7 costs 800 like revive 3. Revive 0 is charged as the first. Index 59 is level 60
    // with a base of 400, and index -1 falls into the band up to 0, priced 1000.
    for (const Case& c : std::vector<Case>{{59, 1, 400},
                                           {59, 2, 600},
                                           {59, 3, 800},
                                           {59, 7, 800},
                                           {0, 1, 200},
                                           {0, 0, 200},
                                           {249, 2, 1500},
                                           {-1, 1, 1000}})
        EXPECT_EQ(coins->GetCoinForRevive(c.levelIndex, c.reviveLevel), c.price)
            << "index " << c.levelIndex << " revive " << c.reviveLevel;
}

TEST_F(CoinSystemTest, RevivePriceIsTruncatedAfterTheSinglePrecisionSum) {
    auto config = ShippedConfig();
    // The same price in all six bands makes the level index irrelevant. The rate is taken once for
    // the second revive and twice for the third, and the fraction is cut off: 432.9 gives 432,
    // where rounding would give 433.
    config["coinsData"]["revivePrices"] = {333, 333, 333, 333, 333, 333};
    config["coinsData"]["reviveSurchargeRate"] = 0.3;
    CoinSystem* coins = CreateWith(config);
    EXPECT_EQ(coins->GetCoinForRevive(5, 2), 432) << "333 + 99.9";
    EXPECT_EQ(coins->GetCoinForRevive(5, 3), 532) << "333 + 199.8";
}

TEST_F(CoinSystemTest, SwitchedOffTheLevelsPayNothingAndPricesAreTheFixedOnes) {
    CoinSystem* coins = CreateSwitchedOff();
    ASSERT_FALSE(coins->IsCoinSystemEnabled());
    EXPECT_EQ(coins->GetCoinForLevel(Main(60), true), 0);
    EXPECT_EQ(coins->GetWinCoinForLevel(Main(60), 3), 0);
    EXPECT_EQ(coins->GetCoinForHarvest(Main(60)), 0);
    for (int revive : {1, 2, 5}) EXPECT_EQ(coins->GetCoinForRevive(59, revive), 100 * revive);
    // Level and use no longer matter: the bomb for level 120 on its third use costs 150 here and
    // 750 with the system on.
    const std::vector<BoosterCase> cases = {{Name::Bomb, 120, 3, 150},
                                            {Name::AddBubble, 300, 1, 120},
                                            {Name::Lightning, 120, 2, 250},
                                            {Name::FireElf, 1, 4, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(coins->GetBoosterPrize(c.item, Main(c.levelNumber), c.usedTime), c.price)
            << GameItemName::ToString(c.item);
    EXPECT_EQ(coins->GetBoosterBundlePrize(Name::AddBubble, Main(300)), (std::vector<int>{120, 290, 650}));
}

TEST_F(CoinSystemTest, IncompletePriceTablesSwitchTheCoinSystemOffWithAnError) {
    auto config = ShippedConfig();
    // One table that is too short is enough: the component must refuse the configuration as a
    // whole rather than look up bands that have no entry.
    config["coinsData"]["levelCoins"] = {100, 200};
    LogCapture log;
    CoinSystem* coins = CreateWith(config);
    EXPECT_FALSE(coins->IsCoinSystemEnabled());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "The coin prices of the game configuration are incomplete (levelCoins has 2 entries for "
                             "6 level bands); the coin system is off"));
    EXPECT_EQ(coins->GetWinCoinForLevel(Main(60), 3), 0);
}

TEST_F(CoinSystemTest, AMissingConfigurationLeavesTheCoinSystemOff) {
    std::filesystem::remove(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), "Resources/Game Data Config.json"));
    LogCapture log;
    CoinSystem* coins = Create();
    EXPECT_FALSE(coins->IsCoinSystemEnabled());
    EXPECT_EQ(coins->GetCoinForLevel(Main(1), true), 0);
    EXPECT_TRUE(log.ContainsFragment("Missing resource Game Data Config"));
}

TEST_F(CoinSystemTest, LevelsBelowFiftyMayBePlayedWithoutCoins) {
    Create();
    // The limit goes by the level number, not the index: level 49 may be played and 50 may not.
    // LevelNameToLevel adds 1 to the index and leaves the group out, so index 6 of group 2 is 7.
    EXPECT_TRUE(CoinSystem::CanPlayLevelForFreeWhenNoCoin(Main(49)));
    EXPECT_FALSE(CoinSystem::CanPlayLevelForFreeWhenNoCoin(Main(50)));
    EXPECT_EQ(CoinSystem::LevelNameToLevel(LevelName(2, 6)), 7);
}

TEST_F(CoinSystemTest, TestValueTwoHoldsBackLevelCoinsUntilLevelThirtyOnce) {
    MorvuFirebase::Initialize();
    CoinSystem* coins = Create();
    EXPECT_FALSE(coins->IsEnableCoinToPlayLaterInited());
    EXPECT_EQ(coins->m_coinToPlayUnlockLevel, 0);
    coins->SetupEnableCoinToPlayLater(2);
    EXPECT_TRUE(coins->IsEnableCoinToPlayLaterInited());
    EXPECT_EQ(coins->m_coinToPlayUnlockLevel, 30);
    // Below level 30 the plain call pays nothing, while passing true still gives the table's 100.
    // Level 30 itself pays.
    EXPECT_EQ(coins->GetCoinForLevel(Main(29), false), 0);
    EXPECT_EQ(coins->GetCoinForLevel(Main(29), true), 100);
    EXPECT_EQ(coins->GetCoinForLevel(Main(30), false), 100);
    EXPECT_EQ(coins->GetWinCoinForLevel(Main(1), 0), 100) << "win coins read the table only";
    EXPECT_EQ(Recorded("analytics"), (std::vector<std::string>{"coinToPlayTest(unlockLater=2)",
                                                                R"(user CoinToPlayType="2")"}));

    // Recorded calls are cleared so that the check below sees the second setup alone. The first
    // value sticks: a later 0 changes neither the unlock level nor the stored value and reports
    // nothing.
    ClearReceived();
    coins->SetupEnableCoinToPlayLater(0);
    EXPECT_EQ(coins->m_coinToPlayUnlockLevel, 30);
    EXPECT_EQ(coins->m_data->enableCoinToPlayLaterValue, 2);
    EXPECT_TRUE(Recorded().empty());

    GameSystemManager::Instance().CollectAndSaveData(true);
    Restart();
    EXPECT_EQ(Create()->m_coinToPlayUnlockLevel, 30) << "kept over later starts";
}

TEST_F(CoinSystemTest, OtherTestValuesAreReportedButPayAsUsual) {
    MorvuFirebase::Initialize();
    CoinSystem* coins = Create();
    // Value 1 is sent to analytics like value 2, but the unlock level stays 0, so level 1 pays at
    // once.
    coins->SetupEnableCoinToPlayLater(1);
    EXPECT_EQ(coins->m_coinToPlayUnlockLevel, 0);
    EXPECT_EQ(coins->GetCoinForLevel(Main(1), false), 100);
    EXPECT_EQ(Recorded("analytics"), (std::vector<std::string>{"coinToPlayTest(unlockLater=1)",
                                                                R"(user CoinToPlayType="1")"}));
}

TEST_F(CoinSystemTest, TestValueZeroOnlySetsTheUserProperty) {
    MorvuFirebase::Initialize();
    Create()->SetupEnableCoinToPlayLater(0);
    EXPECT_EQ(Recorded("analytics"), (std::vector<std::string>{R"(user CoinToPlayType="0")"}));
}

TEST_F(CoinSystemTest, TheFirstHarvestIsReadyThirtyMinutesAfterTheLevelsLoad) {
    CoinSystem* coins = Create();
    LongTick();
    EXPECT_FALSE(coins->CanHarvest()) << "the clock runs only once the levels are loaded";
    EXPECT_EQ(coins->m_data->nextHarvestDate, 0);

    GameSystemManager::Instance().OnLevelLoaded();
    // A date of 0 means no countdown is running; loading the levels sets it 1800 seconds ahead.
    // The exact comparisons rely on a clock that stands still between calls to Advance.
    EXPECT_EQ(coins->m_data->nextHarvestDate, Now().AddSeconds(1800).ToBinary());
    EXPECT_DOUBLE_EQ(coins->GetNextHarvestTimeSpan(), 1800.0);

    LocalClock::Advance(1799);
    LongTick();
    EXPECT_FALSE(coins->CanHarvest());
    EXPECT_DOUBLE_EQ(coins->GetNextHarvestTimeSpan(), 1.0);
    LocalClock::Advance(1);
    LongTick();
    EXPECT_TRUE(coins->CanHarvest());
    EXPECT_EQ(coins->m_data->nextHarvestDate, 0);
    EXPECT_EQ(coins->GetNextHarvestTimeSpan(), 0.0);

    coins->Harvest();
    EXPECT_FALSE(coins->CanHarvest());
    EXPECT_EQ(coins->m_data->harvestCount, 1);
    EXPECT_EQ(coins->m_data->nextHarvestDate, Now().AddSeconds(1800).ToBinary());
    coins->Harvest();
    EXPECT_EQ(coins->m_data->harvestCount, 1) << "no harvest before it is ready";
}

TEST_F(CoinSystemTest, StoredHarvestTimesAreTakenWhenTheLevelsLoad) {
    struct Case {
        const char* what;
        double storedAhead;
        bool ready;
        double span;
    };
    // A stored time may lie at most 3600 seconds ahead; anything further is cut to that, so a
    // clock set back cannot lock the harvest for hours. 3601 tests the edge by a single second. A
    // time equal to now counts as reached.
    for (const Case& c : std::vector<Case>{{"three hours ahead (clock turned back) is pulled in", 3 * 3600, false, 3600},
                                           {"just over the hour is pulled in", 3601, false, 3600},
                                           {"ten minutes ahead stays", 600, false, 600},
                                           {"passed is ready", -60, true, 0},
                                           {"now is ready", 0, true, 0}}) {
        Restart();
        CoinSystem* coins = Create();
        coins->m_data->nextHarvestDate = Now().AddSeconds(c.storedAhead).ToBinary();
        coins->m_data->canHarvest = false;
        GameSystemManager::Instance().OnLevelLoaded();
        EXPECT_EQ(coins->CanHarvest(), c.ready) << c.what;
        EXPECT_DOUBLE_EQ(coins->GetNextHarvestTimeSpan(), c.span) << c.what;
        if (!c.ready)
            EXPECT_EQ(coins->m_data->nextHarvestDate, Now().AddSeconds(c.span).ToBinary()) << c.what;
    }
}

TEST_F(CoinSystemTest, AReadyHarvestStaysReadyOverAStart) {
    CoinSystem* coins = Create();
    // A date of 0 without canHarvest would start a new countdown when the levels load; with it
    // set, the load must leave both as they are.
    coins->m_data->canHarvest = true;
    coins->m_data->nextHarvestDate = 0;
    GameSystemManager::Instance().CollectAndSaveData(true);
    Restart();
    coins = Create();
    GameSystemManager::Instance().OnLevelLoaded();
    EXPECT_TRUE(coins->CanHarvest());
    EXPECT_EQ(coins->m_data->nextHarvestDate, 0);
}

}  // namespace
}  // namespace Morvu
