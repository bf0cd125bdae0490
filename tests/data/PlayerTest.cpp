/*
 * Exercises the player component together with the inventory it loads, saves and fills with
 * starting items. The tests put game resources and, where needed, prepared inventory files in
 * place before creating the player, because creation is when the inventory is loaded or granted
 * its starting items. Restart stands for closing and reopening the game, so a count seen after it
 * must have come from disk. Later tests cover the level numbers derived from the level manager and
 * the notices the player sends.
 */
#include <gtest/gtest.h>

#include "core/GameLevelContainer.h"
#include "core/LevelManager.h"
#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/GameSystemManager.h"
#include "data/Player.h"
#include "engine/kernel/GameObject.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Name = GameItemName::Name;

/// A level without board content, enough for the level registry.
class BareLevelAsset : public LevelDefBaseAsset {
public:
    // The definition is made once with the asset, so repeated calls share one object.
    std::shared_ptr<LevelDef> GetLevelDef() override { return m_def; }
    nlohmann::ordered_json ToRecord() const override { return {{"type", "BareLevelAsset"}}; }
    std::shared_ptr<LevelDef> m_def = std::make_shared<LevelDef>();
};

// Coin is listed twice, 100 and then 300, to show that the later entry wins. Lives has no default
// and therefore starts at 0.
const char* kResources = R"({"m_gameItems":[{"itemName":"Coin"},{"itemName":"Lives"},{"itemName":"Bomb"}],)"
                         R"("m_defaultGameItemValues":[{"name":"Coin","value":100},{"name":"Bomb","value":1},)"
                         R"({"name":"Coin","value":300}]})";

class PlayerTest : public Testing::DataTest {
protected:
    Player* CreatePlayer() { return Engine::GameObject::Create("Player")->AddComponent<Player>(); }
    // Goes through the singleton, not a stored pointer, so it also works after a restart or a
    // rejected second player. It needs the Coin item to exist.
    int Coins() const { return Player::Instance()->m_inventory->GetItem(Name::Coin)->value; }
};

TEST_F(PlayerTest, NewPlayerGetsTheStartingItemsSavedAtOnce) {
    UseResources({{"GameResources", kResources}});
    CreatePlayer();
    EXPECT_EQ(Coins(), 300) << "a later entry for the same name wins";
    EXPECT_EQ(Player::Instance()->m_inventory->GetItem(Name::Bomb)->value, 1);
    EXPECT_EQ(Player::Instance()->m_inventory->GetItem(Name::Lives)->value, 0);
    // The position in both lists is the item's enum value: Coin's 300 sits at index 1 and Bomb's 1
    // at index 5.
    EXPECT_EQ(ReadFile(DataFile("inventory.bin")),
              R"({"isSetup":true,"dataList":[0,300,0,0,0,1,0,0,0,0,0,0],)"
              R"("timeList":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0]})");
    // Creating the player has already written the file, so no change is left waiting for a later
    // save.
    EXPECT_FALSE(Player::Instance()->m_inventory->m_isDirty);
}

TEST_F(PlayerTest, ReturningPlayerKeepsItsCountsAndSavesThemWithEverySave) {
    UseResources({{"GameResources", kResources}});
    CreatePlayer();
    Player::Instance()->m_inventory->ChangeGameItemValue(Name::Coin, -120);
    Engine::Runtime::Frame();
    GameSystemManager::Instance().CollectAndSaveData(false);

    Restart();
    CreatePlayer();
    // 300 less the 120 spent. A second grant would have put the count back to 300.
    EXPECT_EQ(Coins(), 180) << "no starting items the second time";
}

TEST_F(PlayerTest, TruncatedInventoryWithAGoodOldCopyGrantsNothing) {
    UseResources({{"GameResources", kResources}});
    // Cut off in the middle of a literal so that it cannot be parsed, which makes the load turn to
    // the .old copy.
    WriteFile(DataFile("inventory.bin"), R"({"isSetup":tr)");
    WriteFile(DataFile("inventory.bin.old"), R"({"isSetup":true,"dataList":[0,55]})");
    CreatePlayer();
    EXPECT_EQ(Coins(), 55);
    // The old copy ends after Coin, so Bomb reads 0. A fresh grant would have given 1, so the 0
    // shows that the copy's setup mark was honoured.
    EXPECT_EQ(Player::Instance()->m_inventory->GetItem(Name::Bomb)->value, 0);
}

TEST_F(PlayerTest, UnreadableInventoryWithoutCopyGrantsTheStartingItemsAgain) {
    UseResources({{"GameResources", kResources}});
    WriteFile(DataFile("inventory.bin"), R"({"isSetup":true,"dataList":[0,9)");
    LogCapture log;
    CreatePlayer();
    EXPECT_EQ(Coins(), 300);
    // The broken text is kept unchanged under another name, although the player starts again with
    // the default items.
    EXPECT_EQ(ReadFile(DataFile("inventory.bin.unreadable")), R"({"isSetup":true,"dataList":[0,9)");
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
}

TEST_F(PlayerTest, SecondPlayerIsRemovedAndKeepsTheFirstInventory) {
    UseResources({{"GameResources", kResources}});
    Player* first = CreatePlayer();
    LogCapture log;
    CreatePlayer();
    EXPECT_EQ(Player::Instance(), first);
    EXPECT_TRUE(log.Contains("Singleton Duplicate"));
    EXPECT_EQ(Coins(), 300);
}

TEST_F(PlayerTest, MissingResourcesGiveAnEmptyInventory) {
    UseResources({});
    LogCapture log;
    Player* player = CreatePlayer();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The inventory has no game items: the game resources are missing"));
    // The lookup gives null here, not an item with a count of 0, so Coins() cannot be used in this
    // test.
    EXPECT_EQ(player->m_inventory->GetItem(Name::Coin), nullptr);
    // The inventory still counts as set up although there was nothing to grant.
    EXPECT_TRUE(player->m_inventory->IsSetup());
}

TEST_F(PlayerTest, PlayerLevelFollowsTheMainGroup) {
    UseResources({{"GameResources", kResources}});
    auto* levels = Engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
    GameLevelContainer main;
    main.m_levelName = "Main";
    for (int i = 0; i < 3; ++i) main.m_levels.push_back(std::make_unique<BareLevelAsset>());
    levels->AddLevel(main, 0);
    Player* player = CreatePlayer();

    // The player level starts at 1 while the passed level counts from 0, so a fresh player reads 1
    // and 0.
    EXPECT_EQ(player->GetPlayerLevel(), 1);
    EXPECT_EQ(player->GetPlayerLevel_Pass(), 0);
    EXPECT_EQ(player->GetPlayerMaxLevel(), 3);

    levels->GetMainLevel(0)->status->winCount = 1;
    EXPECT_EQ(player->GetPlayerLevel_Pass(), 1);
    // Indices start at 0, so this unlocks the second level. Unlocking raises the player level; the
    // passed level waits for a win.
    levels->UnlockLevel(LevelName(0, 1));
    EXPECT_EQ(player->GetPlayerLevel(), 2);
    EXPECT_EQ(player->GetPlayerLevel_Pass(), 1) << "the second level is unlocked and not yet won";
}

TEST_F(PlayerTest, LoginStateChangesAreAnnounced) {
    UseResources({{"GameResources", kResources}});
    Player* player = CreatePlayer();
    int changes = 0;
    Engine::Subscription listener(Player::s_onPlayerLoginStateChanged, [&] { ++changes; });
    player->OnLogin();
    player->OnLoginOut();
    EXPECT_EQ(changes, 2);
    // The zero-based index 4 is reported as level 5, while the group number goes out unchanged.
    player->OnPlayerLevelUp(LevelName(0, 4));
    // Searches for a fragment because the file may hold other events as well.
    EXPECT_NE(ReadFile(DataFile("analytics.jsonl"))
                  .find(R"({"service":"standard","event":"level_up","parameters":[)"
                        R"({"name":"new_level_index","type":"int","value":5},{"name":"LevelGroup","type":"int","value":0}]})"),
              std::string::npos)
        << "the level-up is reported";
}

}  // namespace
}  // namespace Morvu
