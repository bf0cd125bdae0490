/*
 * Checks how the player record travels between memory and the preference store, where it lies as
 * encoded JSON under one key. The first GetData() of a test loads whatever is stored, Save()
 * writes the whole record back, and Init() loads again into the same object. Sub-records may be
 * missing, null or of another version, and EnsureRecord() is the step that makes them usable. Text
 * that cannot be read is moved aside under a second key while the game goes on with defaults.
 */
#include <gtest/gtest.h>

#include "core/FileIoUtility.h"
#include "data/GameStorage.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;
using Json = nlohmann::ordered_json;

class GameStorageTest : public Testing::DataTest {
protected:
    // Undoes the encoding of Save(). The ordered JSON type keeps keys in the order they were
    // written, which lets the tests check field order as well as values.
    static Json StoredJson() {
        return Json::parse(FileIoUtility::DecodeString(Preferences::GetString(GameStorage::kStorageKey)));
    }
    // Puts a record in place as an earlier run would have left it. It has to come before the first
    // GetData(), or be followed by Init(), or the record in memory will not reflect it.
    static void Store(const std::string& json) {
        Preferences::SetString(GameStorage::kStorageKey, FileIoUtility::EncodeString(json));
    }
};

TEST_F(GameStorageTest, FirstStartCreatesOnlyThePromotionRecord) {
    GameStorage::Data& data = GameStorage::GetData();
    EXPECT_TRUE(data.promotionData);
    EXPECT_TRUE(data.specialLevelOfferMarked.empty());
    EXPECT_FALSE(data.freeRewardData);
    EXPECT_FALSE(data.regularSeasonData);
    EXPECT_FALSE(data.valentinesTreasureData);
    EXPECT_EQ(data.lastDailyRewardDay, 0);
    // Later calls hand out the same object, so a reference kept by a caller stays current.
    EXPECT_EQ(&data, &GameStorage::GetData());
}

TEST_F(GameStorageTest, StoresAll47FieldsInTableOrder) {
    GameStorage::Save();
    const Json stored = StoredJson();
    std::vector<std::string> names;
    for (const auto& [name, value] : stored.items()) names.push_back(name);
    const std::vector<std::string> expected = {
        "freeRewardData", "promotionData", "starsInChest", "starChestIsUnlocked", "isStarChestHintTutorialShow",
        "isStarChestOpenTutorialShow", "openStarChestCount", "spinWheelFreeCount", "spinWheelFreeVideoCount",
        "spinWheelVideoNextFreeDate", "spinWheelPassLevelCount", "spinWheelIsUnlock", "preWarBoosterBarIsUnlock",
        "autoPopupCheckIn", "promotionPackIsUnlock", "checkInIsUnlock", "autoPopupPromotionPack", "piggyBankStar",
        "piggyBankCoin", "piggyBankLevel", "piggyBankIsUnlock", "piggyBankAutoPopup",
        "piggyBankDisableAutoPopupOnFull", "doNotSendPiggyBankFullEvent", "specialLevelOfferMarked",
        "dontGiveUpCloseReviveCount", "dontGiveUpShowCount", "dontGiveUpShowCd", "regularSeasonData", "iapCount",
        "unpayOnReviveCount", "notWatchVideoOnReviveCount", "christmasPromotion", "facebookToken", "loginType",
        "checkInData", "levelChest", "coinSystemData", "clickRewardVideoCountDaily", "lastDailyRewardDay",
        "infinityPropData", "foxTreasureData", "easterData", "rateData", "appStatisticData", "playDate",
        "valentinesTreasureData"};
    // Compares names and order together, so a field that is added, renamed or moved must be
    // changed in this list too.
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(stored["freeRewardData"].is_null()) << "a missing sub-record is written as null";
    EXPECT_EQ(stored["promotionData"].dump(),
              R"({"today":0,"promotionPopupCount":0,"dontRemindAgainForPromotionIsCheck":false,"todayData":null,)"
              R"("shopCloseExpiredDate":0,"currentProductId":"","lastProductId":"","curProductExpiredDate":0})");
    // isIapUser() is worked out from other data and is not stored; a record with iapCount 2
    // answers true without such a key.
    EXPECT_FALSE(stored.contains("isIapUser"));
}

TEST_F(GameStorageTest, InheritedMembersComeFirst) {
    auto& easter = GameStorage::EnsureRecord(GameStorage::GetData().easterData);
    easter.level = 3;
    easter.dailyPromotionPopup = true;
    GameStorage::Save();
    // dump() prints the keys in stored order, so this one string fixes both the values and the
    // place of each member.
    EXPECT_EQ(StoredJson()["easterData"].dump(),
              R"({"level":3,"completeYear":0,"activatedYear":0,"state":0,"panelOpenCount":0,)"
              R"("promotionIsPurchased":false,"dailyPromotionPopup":true})");
    easter.Reset();
    EXPECT_EQ(easter.level, 0);
    EXPECT_FALSE(easter.dailyPromotionPopup);
}

TEST_F(GameStorageTest, OlderRecordWithoutASubRecordLoadsAndTheOwnerCreatesIt) {
    // Covers three states at once: regularSeasonData has version 21, levelChest is an explicit
    // null, and valentinesTreasureData is absent.
    Store(R"({"starsInChest":12,"iapCount":2,"regularSeasonData":{"version":21,"level":7},)"
          R"("levelChest":null,"piggyBankStar":[3,2,1]})");
    GameStorage::Data& data = GameStorage::GetData();
    EXPECT_EQ(data.starsInChest, 12);
    EXPECT_TRUE(data.isIapUser());
    EXPECT_EQ(data.piggyBankStar, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(data.promotionData) << "created at load when missing";
    EXPECT_FALSE(data.valentinesTreasureData);

    EXPECT_EQ(GameStorage::EnsureRecord(data.valentinesTreasureData).version, 3);
    EXPECT_EQ(GameStorage::EnsureRecord(data.levelChest).level, -1);
    // Loading alone does not look at the version: level 7 is still there. Only EnsureRecord()
    // below compares versions, replaces 21 by 22 and drops the level to 0.
    EXPECT_EQ(data.regularSeasonData->level, 7);
    auto& season = GameStorage::EnsureRecord(data.regularSeasonData);
    EXPECT_EQ(season.version, 22) << "a record of another version is reset";
    EXPECT_EQ(season.level, 0);
    season.level = 4;
    EXPECT_EQ(GameStorage::EnsureRecord(data.regularSeasonData).level, 4) << "a current record is kept";
}

TEST_F(GameStorageTest, ValentinesRecordOfAnotherVersionIsReset) {
    Store(R"({"valentinesTreasureData":{"stageIndex":5,"version":2}})");
    auto& record = GameStorage::EnsureRecord(GameStorage::GetData().valentinesTreasureData);
    EXPECT_EQ(record.version, 3);
    EXPECT_EQ(record.stageIndex, 0);
}

// One stored text that cannot be loaded; name becomes the suffix of the test's name.
struct UnreadableCase {
    const char* name;
    std::string stored;
};

class UnreadableRecordTest : public GameStorageTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableRecordTest, IsLoggedKeptAndReplacedByDefaults) {
    const std::string stored = GetParam().stored;
    Preferences::SetString(GameStorage::kStorageKey, stored);
    LogCapture log;
    GameStorage::Data& data = GameStorage::GetData();
    EXPECT_EQ(data.starsInChest, 0);
    EXPECT_TRUE(data.promotionData);
    EXPECT_TRUE(log.ContainsFragment("Cannot read the player record: "));
    EXPECT_TRUE(log.ContainsFragment("; its text is kept under the key GameStorage.unreadable"));

    // Saving new progress must not overwrite the unreadable text, which is why it lies under its
    // own key. The flush before Restart() lets both keys be read back afterwards.
    data.starsInChest = 5;
    GameStorage::Save();
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetString(GameStorage::kUnreadableKey), stored);
    EXPECT_EQ(GameStorage::GetData().starsInChest, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableRecordTest,
    ::testing::Values(UnreadableCase{"BadBase64", "@@not base64@@"},
                      UnreadableCase{"BadJson", FileIoUtility::EncodeString("{\"starsInChest\":")},
                      UnreadableCase{"WrongKind", FileIoUtility::EncodeString("{\"starsInChest\":\"many\"}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStorageTest, InitReloadsWhileHeldSubRecordsStay) {
    auto& data = GameStorage::GetData();
    // The copied pointer shares the old sub-record, so it stays valid after Init() has put a new
    // one into the record.
    auto held = data.promotionData;
    held->currentProductId = "unsaved";
    // This text has no promotionData, so Init() has to create a fresh one, which is what makes the
    // two pointers differ below.
    Store(R"({"starsInChest":9})");
    GameStorage::Instance().Init();
    EXPECT_EQ(&data, &GameStorage::GetData());
    EXPECT_EQ(data.starsInChest, 9);
    EXPECT_NE(data.promotionData, held);
    EXPECT_EQ(held->currentProductId, "unsaved");
}

TEST_F(GameStorageTest, ToStringIsTheJsonWithoutBase64) {
    GameStorage::GetData().iapCount = 3;
    GameStorage::Save();
    EXPECT_EQ(GameStorage::Instance().ToString(), StoredJson().dump());
}

}  // namespace
}  // namespace Morvu
