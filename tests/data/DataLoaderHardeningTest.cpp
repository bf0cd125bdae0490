// The key-value save, the inventory and the player record against hostile files: each case is the
// smallest file that crashed a loader or cost a player progress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/FileIoUtility.h"
#include "data/DataSave2.h"
#include "data/GameItem.h"
#include "data/GameResourceHelper.h"
#include "data/GameStorage.h"
#include "data/Inventory.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Name = GameItemName::Name;

// Puts depth opening brackets before as many closing ones, so Deep(2) gives "[[]]". The brackets
// always balance, so a reader that refuses the text does so for its nesting and not for broken
// syntax.
std::string Deep(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

class DataLoaderHardeningTest : public Testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The base SetUp runs first because it starts the runtime. The items are created once per
        // test and stay owned here, since LoadInventory hands out plain pointers to them.
        for (Name name : {Name::Coin, Name::Lives, Name::Bomb}) m_items.push_back(std::make_unique<GameItem>(name, "icon"));
    }
    // Loads "inventory.bin" into the fixture's items, so any file a test needs must be written
    // before this call. The inventory works on pointers into m_items and is a local of the test
    // body, so it is gone before the items are.
    std::unique_ptr<Inventory> LoadInventory() {
        std::vector<GameItem*> items;
        for (auto& item : m_items) items.push_back(item.get());
        auto inventory = std::make_unique<Inventory>(items);
        inventory->LoadFromFile("inventory.bin");
        return inventory;
    }
    std::vector<std::unique_ptr<GameItem>> m_items;
};

struct BadFile {
    const char* name;
    std::string text;
};

class KeyValueShapeTest : public DataLoaderHardeningTest, public ::testing::WithParamInterface<BadFile> {};

// Valid JSON of another shape, or nested too deep, is no key-value save: the ".old" copy is read.
TEST_P(KeyValueShapeTest, FallsBackToOldAndKeepsTheBadText) {
    WriteFile(DataFile("DataSave.dat"), GetParam().text);
    // Only this copy holds 250 coins. The RenamedEntries case carries the same version 3, so the
    // coin count is what tells which file was read.
    WriteFile(DataFile("DataSave.dat.old"), R"({"m_data":[{"key":"coins","i":250,"f":0,"s":"","l":0}],"m_version":3})");
    LogCapture log;
    auto store = DataSave2::Load("DataSave.dat", true);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetValue("coins", 0), 250);
    EXPECT_EQ(store->m_version, 3);
    EXPECT_EQ(ReadFile(DataFile("DataSave.dat.unreadable")), GetParam().text);
    // Exactly one error is expected: turning to the ".old" copy must not log a second one.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

// The Deep case closes its object after the brackets, so the text is complete JSON and only the
// 50000 levels stand in the way.
INSTANTIATE_TEST_SUITE_P(Files, KeyValueShapeTest,
                         ::testing::Values(BadFile{"Null", "null"}, BadFile{"Array", "[]"},
                                           BadFile{"RenamedEntries", R"({"m_dat":[{"key":"coins","i":1}],"m_version":3})"},
                                           BadFile{"Deep", R"({"m_data":)" + Deep(50000) + "}"}),
                         [](const auto& info) { return std::string(info.param.name); });

class InventoryShapeTest : public DataLoaderHardeningTest, public ::testing::WithParamInterface<BadFile> {};

// Read as an inventory, these granted the starting items over the real counts.
TEST_P(InventoryShapeTest, FallsBackToOldAndGrantsNothing) {
    WriteFile(DataFile("inventory.bin"), GetParam().text);
    // Counts are stored by position: slot 1 is read back as Coin and slot 3 as Lives, so this list
    // means 70 coins and 3 lives.
    WriteFile(DataFile("inventory.bin.old"), R"({"isSetup":true,"dataList":[0,70,0,3],"timeList":[]})");
    LogCapture log;
    auto inventory = LoadInventory();
    // The flag has to come from the ".old" copy as well. Had it been lost, the inventory would
    // count as new and the starting items would replace the 70 and the 3.
    EXPECT_TRUE(inventory->IsSetup());
    EXPECT_EQ(inventory->GetItem(Name::Coin)->value, 70);
    EXPECT_EQ(inventory->GetItem(Name::Lives)->value, 3);
    EXPECT_EQ(ReadFile(DataFile("inventory.bin.unreadable")), GetParam().text);
}

// RenamedFlag differs from a real save only in the capital U of its flag. Its list would give 1
// coin if it were accepted, which the expected 70 rules out.
INSTANTIATE_TEST_SUITE_P(Files, InventoryShapeTest,
                         ::testing::Values(BadFile{"Null", "null"},
                                           BadFile{"RenamedFlag", R"({"isSetUp":true,"dataList":[0,1]})"},
                                           BadFile{"Deep", R"({"isSetup":true,"dataList":)" + Deep(50000) + "}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataLoaderHardeningTest, CountsOutOfRangeAreLoggedAndKeepTheirDefaults) {
    // 3000000000 is above 2147483647, the largest 32-bit int, and would wrap to -1294967296. The
    // good 2 in slot 3 sits between two bad numbers to show that a bad element costs only itself,
    // not the list or the file.
    WriteFile(DataFile("inventory.bin"), R"({"isSetup":true,"dataList":[0,3000000000,0,2,0,1e300],"timeList":[0,0,0,0,1e300]})");
    LogCapture log;
    auto inventory = LoadInventory();
    EXPECT_EQ(inventory->GetItem(Name::Coin)->value, 0) << "3000000000 coins never become a negative count";
    EXPECT_EQ(inventory->GetItem(Name::Lives)->value, 2);
    EXPECT_EQ(inventory->GetItem(Name::Bomb)->value, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Record member dataList[1]: 3000000000 is out of range; it keeps its value"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Record member dataList[5]: 1e+300 is out of range; it keeps its value"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Record member timeList[4]: 1e+300 is out of range; it keeps its value"));
}

TEST_F(DataLoaderHardeningTest, KeyValueNumbersOutOfRangeKeepTheirDefaults) {
    // Each number is too large for its own slot: i for a 32-bit int, f for a float, whose limit is
    // about 3.4e38, and l for a signed 64-bit integer, as the value is the unsigned maximum.
    WriteFile(DataFile("store.dat"), R"({"m_data":[{"key":"a","i":3000000000,"f":1e300,"l":18446744073709551615}],"m_version":0})");
    LogCapture log;
    auto store = DataSave2::Load("store.dat", false);
    ASSERT_TRUE(store);
    // The entry itself is kept, so the answer is the slot's 0 and not the 9 passed in, which would
    // mean that the key is missing.
    EXPECT_EQ(store->GetValue("a", 9), 0);
    EXPECT_EQ(store->GetValue("a", 9.0f), 0.0f);
    EXPECT_EQ(store->GetValue<int64_t>("a", 9), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Record member m_data[0].i: 3000000000 is out of range; it keeps its value"));
    // One error for each of the three slots; the load does not stop at the first bad number.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 3u);
}

TEST_F(DataLoaderHardeningTest, ADeepOrNullPlayerRecordIsKeptAsideAndDefaultsUsed) {
    for (const std::string& json : {std::string("null"), R"({"starsInChest":)" + Deep(50000) + "}"}) {
        // Each round needs a new runtime so that the record of the round before is not still in
        // memory. The stored text must then be in place before Init, which reads it.
        Restart();
        // The text is encoded as a real record would be, so reading gets past the decoding and
        // fails on the JSON inside.
        const std::string stored = FileIoUtility::EncodeString(json);
        Engine::Preferences::SetString(GameStorage::kStorageKey, stored);
        LogCapture log;
        GameStorage::Instance().Init();
        EXPECT_EQ(GameStorage::GetData().starsInChest, 0);
        EXPECT_TRUE(log.ContainsFragment("Cannot read the player record: "));
        // What is kept aside is the encoded text exactly as it was stored, not the decoded JSON.
        EXPECT_EQ(Engine::Preferences::GetString(GameStorage::kUnreadableKey), stored);
    }
}

TEST_F(DataLoaderHardeningTest, ARelativeDataFolderKeepsTheSeedAndTheStoreInOneFile) {
    UseResources({{"DefaultDataSave", R"({"m_data":[{"key":"SfxOn","i":1,"f":0,"s":"","l":0}],"m_version":2})"}});
    const std::filesystem::path before = std::filesystem::current_path();
    // A relative folder is resolved against the working directory at the moment it is set. The
    // directory is changed back before the store is opened, so a path that had stayed relative
    // would now point elsewhere and fail the checks.
    std::filesystem::current_path(m_root);
    Engine::Paths::SetPersistentDataPath("relative");
    std::filesystem::current_path(before);
    EXPECT_EQ(Engine::Paths::persistentDataPath(), (m_root / "relative").string());

    DataSave2& store = GameResourceHelper::GetPlayerDataSave();
    EXPECT_EQ(store.m_saveFilePath, (m_root / "relative" / "DataSave.dat").string());
    EXPECT_EQ(store.GetValue("SfxOn", 0), 1) << "the store reads the seed it was given";
    store.SetValue("MusicOn", 0);
    ASSERT_TRUE(store.Save());
    // Joining the folder to a path that already contains it would create "relative/relative" and
    // split the seed and the store between two files.
    EXPECT_FALSE(Exists((m_root / "relative" / "relative").string()));
}

}  // namespace
}  // namespace Morvu
