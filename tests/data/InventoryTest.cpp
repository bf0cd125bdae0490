/*
 * Checks the inventory as an index over items it does not own, and as a file that holds their
 * counts and times. Changes can be made through the item or through the inventory, and either way
 * they raise the item's event and mark the inventory dirty. Save() clears that mark only when the
 * write succeeds, so a failed save is tried again. Loading copes with a missing file, short arrays
 * and a truncated file that has an older copy beside it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/GameItem.h"
#include "data/Inventory.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Name = GameItemName::Name;

// Owns the items, while an inventory only points at them, so the items stay alive when a test
// drops its inventory.
class InventoryTest : public Testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        for (Name name : {Name::Coin, Name::Lives, Name::UnlimitedLivesTime, Name::Bomb})
            m_items.push_back(std::make_unique<GameItem>(name, "icon"));
    }
    std::unique_ptr<Inventory> MakeInventory() {
        std::vector<GameItem*> items;
        // Sets the items back to zero so that each inventory starts from known counts.
        for (auto& item : m_items) item->value = 0, item->time = 0.0f, items.push_back(item.get());
        return std::make_unique<Inventory>(items);
    }
    std::vector<std::unique_ptr<GameItem>> m_items;
};

TEST_F(InventoryTest, IndexesItemsByName) {
    auto inventory = MakeInventory();
    EXPECT_EQ(inventory->GetItem(Name::Coin), m_items[0].get());
    EXPECT_EQ(m_items[0]->m_inventory, inventory.get());
    EXPECT_EQ(inventory->GetItem(Name::Gem), nullptr);

    // Declared before the second inventory so that it is destroyed after the inventory that points
    // at it.
    GameItem duplicate(Name::Coin, "other");
    Inventory second({m_items[0].get(), &duplicate});
    EXPECT_EQ(second.GetItem(Name::Coin), &duplicate) << "a later item of the same name replaces an earlier one";
}

TEST_F(InventoryTest, ChangesRaiseEventsOnlyForRealChanges) {
    auto inventory = MakeInventory();
    GameItem* coin = inventory->GetItem(Name::Coin);
    int events = 0;
    coin->m_onItemChangedEvent.Add([&](GameItem* item) {
        EXPECT_EQ(item, coin);
        ++events;
    });
    inventory->SetGameItemValue(Name::Coin, 10);
    // 10 - 25 gives -15; counts are not clamped at zero.
    coin->ChangeGameItemValue(-25);
    EXPECT_EQ(coin->value, -15) << "no lower bound";
    EXPECT_EQ(events, 2);

    // Clears the mark left by the earlier changes, so that the check below can only be met by the
    // call that follows.
    inventory->m_isDirty = false;
    inventory->SetGameItemValue(coin, -15);
    EXPECT_EQ(events, 2) << "the same count raises nothing";
    EXPECT_TRUE(inventory->m_isDirty) << "but still marks the inventory dirty";

    coin->SetValue(3);
    EXPECT_EQ(events, 3);

    GameItem* unlimited = inventory->GetItem(Name::UnlimitedLivesTime);
    unlimited->ChangeGameItemTime(60.0f);
    // The change by name adds to the time set through the item: 60 + 30.5 = 90.5.
    inventory->ChangeGameItemTime(Name::UnlimitedLivesTime, 30.5f);
    EXPECT_EQ(unlimited->time, 90.5f);
}

TEST_F(InventoryTest, MissingItemIsLoggedAndIgnored) {
    auto inventory = MakeInventory();
    inventory->m_isDirty = false;
    LogCapture log;
    // Gem is not among the four items of the fixture. Nothing was changed, so the inventory must
    // not become dirty either.
    inventory->ChangeGameItemValue(Name::Gem, 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No game item Gem in the inventory"));
    EXPECT_FALSE(inventory->m_isDirty);
}

TEST_F(InventoryTest, SavesCountsAndTimesPerItemIndex) {
    auto inventory = MakeInventory();
    // No file exists yet, so this leaves the inventory not set up and gives it the name that
    // Save() writes to.
    inventory->LoadFromFile("inventory.bin");
    EXPECT_FALSE(inventory->IsSetup());
    inventory->MarkIsSetup();
    inventory->SetGameItemValue(Name::Coin, 250);
    inventory->SetGameItemValue(Name::Bomb, 2);
    inventory->SetGameItemTime(Name::UnlimitedLivesTime, 1.5f);
    ASSERT_TRUE(inventory->Save());
    // The array position is the item's enum value: Coin 250 is at 1, the unlimited time 1.5 at 4,
    // Bomb 2 at 5. Positions without an item in this inventory are written as 0.
    EXPECT_EQ(ReadFile(DataFile("inventory.bin")),
              R"({"isSetup":true,"dataList":[0,250,0,0,0,2,0,0,0,0,0,0],)"
              R"("timeList":[0.0,0.0,0.0,0.0,1.5,0.0,0.0,0.0,0.0,0.0,0.0,0.0]})");
}

TEST_F(InventoryTest, ShortArraysLoadWithMissingItemsAtZero) {
    WriteFile(DataFile("inventory.bin"), R"({"isSetup":true,"dataList":[0,40],"timeList":[]})");
    auto inventory = MakeInventory();
    // Bomb lies beyond the end of the stored array. Its old 6 must become 0 and not survive the
    // load, and the arrays grow to the full 12 entries.
    inventory->GetItem(Name::Bomb)->value = 6;
    inventory->LoadFromFile("inventory.bin");
    EXPECT_TRUE(inventory->IsSetup());
    EXPECT_EQ(inventory->GetItem(Name::Coin)->value, 40);
    EXPECT_EQ(inventory->GetItem(Name::Bomb)->value, 0);
    EXPECT_EQ(inventory->m_saveData->dataList.size(), 12u);
    EXPECT_EQ(inventory->m_saveData->timeList.size(), 12u);
    EXPECT_TRUE(inventory->m_isDirty) << "a count that changed on load marks the inventory dirty";
}

TEST_F(InventoryTest, TruncatedFileFallsBackToItsOldCopy) {
    WriteFile(DataFile("inventory.bin"), R"({"isSetup":true,"dataList":[0,4)");
    // Position 1 is Coin and position 3 is Lives, so the old copy gives 70 and 3. The truncated
    // file is kept under another name for inspection.
    WriteFile(DataFile("inventory.bin.old"), R"({"isSetup":true,"dataList":[0,70,0,3],"timeList":[]})");
    LogCapture log;
    auto inventory = MakeInventory();
    inventory->LoadFromFile("inventory.bin");
    EXPECT_TRUE(inventory->IsSetup());
    EXPECT_EQ(inventory->GetItem(Name::Coin)->value, 70);
    EXPECT_EQ(inventory->GetItem(Name::Lives)->value, 3);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(Exists(DataFile("inventory.bin.unreadable")));
}

TEST_F(InventoryTest, FailedWriteStaysDirty) {
    auto inventory = MakeInventory();
    inventory->m_fileName = (m_root / "blocked" / "inventory.bin").string();
    // A plain file where the folder should be makes the write fail. Once it is removed, the same
    // Save() call succeeds because the inventory has stayed dirty.
    WriteFile((m_root / "blocked").string(), "not a folder");
    inventory->SetGameItemValue(Name::Coin, 5);
    LogCapture log;
    EXPECT_FALSE(inventory->Save());
    EXPECT_TRUE(inventory->m_isDirty);
    EXPECT_TRUE(log.ContainsFragment("it is written again at the next save"));
    std::filesystem::remove(m_root / "blocked");
    EXPECT_TRUE(inventory->Save());
    EXPECT_FALSE(inventory->m_isDirty);
}

TEST_F(InventoryTest, ItemsOutliveTheirInventory) {
    auto inventory = MakeInventory();
    inventory.reset();
    EXPECT_EQ(m_items[0]->m_inventory, nullptr);
    LogCapture log;
    // The item has lost its back pointer, so the change is logged instead of reaching a destroyed
    // inventory.
    m_items[0]->ChangeGameItemValue(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Game item Coin has no inventory"));
}

}  // namespace
}  // namespace Morvu
