/*
 * Pins down where level chests sit, how progress toward the next one is counted, and what a star
 * chest holds and pays out. Tests build a component on a fresh game object, drive it through
 * indexes, stored data or a random seed, and read back its answers or the record in GameStorage.
 * Chest positions depend on the group size, so level chest tests set that first. Reward tests
 * install resources first, because the draw picks from the booster list they define.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/GameLevelContainer.h"
#include "core/LevelManager.h"
#include "data/GameStorage.h"
#include "data/LevelChestSystem.h"
#include "data/Player.h"
#include "data/StarChestSystem.h"
#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/Inventory.h"
#include "data/RewardContext.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "RewardTestFixture.h"
#include "engine/kernel/GameObject.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Progress = LevelChestSystem::Progress;

class ChestSystemsTest : public Testing::DataTest {
protected:
    LevelChestSystem* CreateLevelChest() { return Engine::GameObject::Create("LevelChest")->AddComponent<LevelChestSystem>(); }
    StarChestSystem* CreateStarChest() { return Engine::GameObject::Create("StarChest")->AddComponent<StarChestSystem>(); }
    /// A main group of `count` levels where the first `passed` are won and the next one is open.
    void MainGroup(int count, int passed) {
        auto* levels = Engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
        GameLevelContainer main;
        main.m_levelName = "Main";
        main.m_levels.resize(static_cast<size_t>(count));
        levels->AddLevel(main, 0);
        // The loop runs one level past the won ones, so the next level is open with no win.
        // MainGroup(30, 7) unlocks indexes 0 to 7 and marks 0 to 6 as won. The second bound stops
        // the loop at the group's end when the whole group is passed.
        for (int i = 0; i <= passed && i < count; ++i) {
            levels->GetMainLevel(i)->status->unlock = 1;
            levels->GetMainLevel(i)->status->winCount = i < passed ? 1 : 0;
        }
        // With the whole group passed there is no next level to point at, so the index stays on
        // the last one: 30 passed of 30 gives 29, not 30.
        levels->GetMainLevelInfo()->lastUnlockedLevelIndex = std::min(passed, count - 1);
        Engine::GameObject::Create("Player")->AddComponent<Player>();
    }
    // Derives the expected fraction from done and span, so 3 of 8 must read 0.375. A span of 0
    // means no chest lies ahead; the fraction must then be 0 rather than the result of a division
    // by zero.
    static void ExpectProgress(const Progress& p, int done, int span, const std::string& what) {
        EXPECT_EQ(p.done, done) << what;
        EXPECT_EQ(p.span, span) << what;
        EXPECT_FLOAT_EQ(p.fraction, span ? static_cast<float>(done) / static_cast<float>(span) : 0.0f) << what;
    }
};

TEST_F(ChestSystemsTest, ChestsSitOnTheFourthLevelAndEveryEighthAfterIt) {
    LevelChestSystem* chests = CreateLevelChest();
    chests->CreateChestPoints(40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(chests->HasChest(i), i == 3 || i == 11 || i == 19 || i == 27 || i == 35) << i;
    EXPECT_EQ(chests->GetTargetLevelIndex(35), -1);  // 43 lies beyond the group
    // The previous chest includes the level asked about, while the target lies strictly after it:
    // index 11 answers 11 and 19. Before the first chest the previous index is -1.
    EXPECT_EQ(chests->GetPreviousChestIndex(2), -1);
    EXPECT_EQ(chests->GetPreviousChestIndex(11), 11);
    EXPECT_EQ(chests->GetTargetLevelIndex(11), 19);
}

TEST_F(ChestSystemsTest, ProgressCountsTheLevelsSinceThePreviousChest) {
    LevelChestSystem* chests = CreateLevelChest();
    chests->CreateChestPoints(40);
    struct Case {
        int levelIndex, done, span;
    };
    // done is the index minus the previous chest, and span is the target minus the previous chest.
    // Index 2 has -1 behind it and 3 ahead, giving 3 of 4; index 10 lies between 3 and 11, giving
    // 7 of 8. On a chest the count starts again at 0.
    const std::vector<Case> cases = {{0, 1, 4},  {1, 2, 4}, {2, 3, 4},  {3, 0, 8},  {4, 1, 8},
                                     {6, 3, 8},  {10, 7, 8}, {11, 0, 8}, {12, 1, 8}, {34, 7, 8}};
    for (const Case& c : cases) ExpectProgress(chests->GetProgress(c.levelIndex), c.done, c.span, "level " + std::to_string(c.levelIndex));
    // Past the last chest there is nothing to count toward.
    for (int i : {35, 36, 39}) ExpectProgress(chests->GetProgress(i), 0, 0, "level " + std::to_string(i));
}

TEST_F(ChestSystemsTest, TwelveLevelsHaveChestsOnThreeAndElevenOnly) {
    LevelChestSystem* chests = CreateLevelChest();
    chests->CreateChestPoints(12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(chests->HasChest(i), i == 3 || i == 11) << i;
    EXPECT_EQ(chests->GetTargetLevelIndex(3), 11);
    EXPECT_EQ(chests->GetTargetLevelIndex(11), -1);
    ExpectProgress(chests->GetProgress(11), 0, 0, "the last chest");
}

TEST_F(ChestSystemsTest, ThreeLevelsOrNoneHaveNoChestAndNoProgress) {
    LevelChestSystem* chests = CreateLevelChest();
    // An empty group has no end to clamp an index to, so the count of 0 checks that out-of-range
    // indexes still get an answer. Three levels end at index 2, one short of the first chest.
    for (int count : {3, 0}) {
        chests->CreateChestPoints(count);
        for (int i : {-1, 0, 1, 2, 5}) {
            EXPECT_FALSE(chests->HasChest(i)) << count << " levels, index " << i;
            ExpectProgress(chests->GetProgress(i), 0, 0, std::to_string(count) + " levels, index " + std::to_string(i));
        }
    }
}

TEST_F(ChestSystemsTest, IndicesOutsideTheGroupAnswerForItsEnds) {
    LevelChestSystem* chests = CreateLevelChest();
    chests->CreateChestPoints(12);
    EXPECT_TRUE(chests->HasChest(50));  // the last level, 11, has a chest
    EXPECT_EQ(chests->GetPreviousChestIndex(-4), -1);
    EXPECT_EQ(chests->GetTargetLevelIndex(-4), 3);
    chests->CreateChestPoints(4);
    EXPECT_TRUE(chests->HasChest(9));
    EXPECT_FALSE(chests->HasChest(-9));
}

TEST_F(ChestSystemsTest, TheMarkerLivesInThePlayerRecordAndFollowsThePassedLevels) {
    GameStorage::GetData().levelChest = nullptr;  // a record saved before the chests existed
    LevelChestSystem* chests = CreateLevelChest();
    ASSERT_TRUE(GameStorage::GetData().levelChest);
    EXPECT_EQ(GameStorage::GetData().levelChest->level, -1);
    EXPECT_EQ(chests->GetLevel(), -1);
    // Levels 0 to 6 are won, so loading moves the marker to 6, the last passed index, and not to
    // 7, which is merely open.
    MainGroup(30, 7);
    chests->OnLevelLoaded();
    EXPECT_EQ(chests->GetLevel(), 6);
    EXPECT_EQ(chests->m_chestPoints.size(), 30u);
    chests->LevelUp(11);
    EXPECT_EQ(GameStorage::GetData().levelChest->level, 11);
    GameStorage::Save();
    ASSERT_TRUE(Engine::Preferences::Save());
    Restart();
    // The marker is read through a new component made after Restart, so 11 has to come from the
    // saved preferences and not from the old object.
    EXPECT_EQ(CreateLevelChest()->GetLevel(), 11);
}

TEST_F(ChestSystemsTest, StarChestIsSwitchedOffAtEveryStartAndStartsWithTwelveStars) {
    GameStorage::Data& data = GameStorage::GetData();
    // Both values are stored before the component exists: creating it must clear the unlock, and
    // the first SetUnlock must replace the 5 stars and zero m_starToCollect.
    data.starChestIsUnlocked = true;
    data.starsInChest = 5;
    StarChestSystem* star = CreateStarChest();
    EXPECT_FALSE(star->IsUnlock());
    star->m_starToCollect = 4;
    star->SetUnlock();
    EXPECT_TRUE(star->IsUnlock());
    EXPECT_EQ(star->GetStars(), StarChestSystem::kStarsOnUnlock);
    EXPECT_EQ(star->m_starToCollect, 0);
    // A second unlock keeps what the chest holds.
    data.starsInChest = 19;
    star->m_starToCollect = 2;
    star->SetUnlock();
    EXPECT_EQ(star->GetStars(), 19);
    EXPECT_EQ(star->m_starToCollect, 2);
    EXPECT_FALSE(star->IsChestFull());
    data.starsInChest = 20;
    EXPECT_TRUE(star->IsChestFull());
}

TEST_F(ChestSystemsTest, StarChestTutorialFlagsAreSaved) {
    StarChestSystem* star = CreateStarChest();
    EXPECT_FALSE(star->IsHintTutorialShow());
    EXPECT_FALSE(star->IsOpenTutorialShow());
    star->SetHintTutorialIsShow();
    EXPECT_TRUE(GameStorage::GetData().isStarChestHintTutorialShow);
    EXPECT_FALSE(star->IsOpenTutorialShow());
    star->SetOpenTutorialIsShow();
    EXPECT_TRUE(GameStorage::GetData().isStarChestOpenTutorialShow);
}

TEST_F(ChestSystemsTest, AChestRewardIsFiveTenOrFifteenCoinsAndOneBoosterTheSameForTheSameSeed) {
    UseResources({{"GameResources", Testing::kRewardResources}});
    StarChestSystem* star = CreateStarChest();
    // Seeding right before the draw makes the reward depend on the seed alone, whatever was drawn
    // earlier.
    auto draw = [star](uint32_t seed) {
        Engine::Random::InitState(seed);
        return star->GetReward();
    };
    std::set<int> coins;
    std::set<GameItemName::Name> boosters;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const RewardContext reward = draw(seed);
        ASSERT_EQ(reward.items.size(), 2u) << seed;
        EXPECT_EQ(reward.items[0].item, GameItemName::Name::Coin);
        coins.insert(reward.items[0].value);
        EXPECT_EQ(reward.items[1].value, 1);
        boosters.insert(reward.items[1].item);
        const RewardContext again = draw(seed);
        EXPECT_EQ(again.items[0].value, reward.items[0].value) << "seed " << seed;
        EXPECT_EQ(again.items[1].item, reward.items[1].item) << "seed " << seed;
    }
    EXPECT_EQ(coins, (std::set<int>{5, 10, 15}));
    // The set drops repeats, so this equality also needs a booster list without duplicates and a
    // seed range long enough to hit each entry.
    EXPECT_EQ(boosters.size(), GameResources::Instance()->m_boosterGameItems.size()) << "every booster can be drawn";
    EXPECT_EQ(boosters.count(GameItemName::Name::Coin), 0u);
}

TEST_F(ChestSystemsTest, AChestRewardTurnsIntoThePlayersOwnItems) {
    UseResources({{"GameResources", Testing::kRewardResources}});
    // The player has to exist first: ToItemValue must give the items held in this inventory, not
    // just matching names.
    Player* player = Engine::GameObject::Create("Player")->AddComponent<Player>();
    RewardContext reward;
    reward.items = {{GameItemName::Name::Coin, 10, 0}, {GameItemName::Name::Bomb, 1, 0}};
    const std::vector<GameItemValue> values = reward.ToItemValue();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].item, player->m_inventory->GetItem(GameItemName::Name::Coin));
    EXPECT_EQ(values[0].value, 10);
    EXPECT_EQ(values[1].item, player->m_inventory->GetItem(GameItemName::Name::Bomb));
}

TEST_F(ChestSystemsTest, WithoutBoosterItemsAChestRewardHoldsCoinsOnly) {
    UseResources({{"GameResources", R"({"m_gameItems":[{"itemName":"Coin"}],"m_boosterGameItems":[]})"}});
    Engine::LogCapture log;
    const RewardContext reward = CreateStarChest()->GetReward();
    ASSERT_EQ(reward.items.size(), 1u);
    EXPECT_EQ(reward.items[0].item, GameItemName::Name::Coin);
    EXPECT_TRUE(log.Contains("The game data lists no booster items: the chest reward holds coins only"));
}

}  // namespace
}  // namespace Morvu
