/*
 * Proves that saved state survives a restart by filling the player record, the key-value store and
 * the inventory, saving them and comparing what a new runtime loads. Filler walks the record
 * through its Fields functions and writes non-default values, and CollectDefaults then searches
 * the resulting JSON for anything left at a default. That check comes before the save, because a
 * lost field that was at its default anyway would look as if it had been restored.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "data/DataSave2.h"
#include "data/GameItem.h"
#include "data/GameResourceHelper.h"
#include "data/GameStorage.h"
#include "data/GameSystemManager.h"
#include "data/Player.h"
#include "data/RecordJson.h"
#include "engine/kernel/GameObject.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Json = RecordJson::Json;
using Name = GameItemName::Name;

// Gives every field of a record a distinct value that is not its default, creating every sub-record.
struct Filler {
    // Rises on each Fill call, including those for containers and sub-records, so numbers and
    // texts differ from field to field.
    int n = 0;

    // The form in which a record's Fields function hands over a member; the name is not needed for
    // filling.
    template <typename T>
    void operator()(const char*, T& field) {
        Fill(field);
    }
    template <typename T>
    void Fill(T& field) {
        ++n;
        // The order of the branches matters. bool and int64_t are integral too and must be caught
        // before the general integer case, and std::string has push_back and must be caught before
        // the list case. The 64-bit values are too large for a double to hold exactly, so a detour
        // through one would show, and the text ends in a two-byte UTF-8 character.
        if constexpr (std::is_same_v<T, bool>) field = true;
        else if constexpr (std::is_enum_v<T>) field = static_cast<T>(1);
        else if constexpr (std::is_same_v<T, float>) field = static_cast<float>(n) + 0.25f;
        else if constexpr (std::is_same_v<T, int64_t>) field = -8585000000000000000LL + n;
        else if constexpr (std::is_integral_v<T>) field = n;
        else if constexpr (std::is_same_v<T, std::string>) field = "text " + std::to_string(n) + " \xC3\xA9";
        else if constexpr (requires { typename T::element_type; }) {
            // Allocated before filling, so an optional sub-record that starts out null is saved
            // and compared too.
            field = std::make_shared<typename T::element_type>();
            Fill(*field);
        } else if constexpr (requires { field.push_back(typename T::value_type{}); }) {
            // Two elements let a lost or swapped entry show up. They are appended, so entries
            // already in the list stay.
            for (int i = 0; i < 2; ++i) {
                typename T::value_type element{};
                Fill(element);
                field.push_back(element);
            }
        } else {
            // Any type not matched above must provide a static Fields function, or this does not
            // compile.
            T::Fields(field, *this);
        }
    }
};

// Every leaf of the JSON, so that a default left anywhere shows up.
void CollectDefaults(const Json& json, const std::string& path, std::vector<std::string>& defaults) {
    // Paths are built on the way down, with list elements sharing the suffix [], as in
    // .christmasPromotion.loginRewards[].name. An empty list is reported itself, since it has no
    // elements to visit. JSON numbers compare by value, so 0.0 is caught by the comparison with 0.
    if (json.is_object()) {
        for (const auto& [name, value] : json.items()) CollectDefaults(value, path + "." + name, defaults);
    } else if (json.is_array()) {
        if (json.empty()) defaults.push_back(path);
        for (const auto& value : json) CollectDefaults(value, path + "[]", defaults);
    } else if (json.is_null() || json == Json(0) || json == Json(false) || json == Json("")) {
        defaults.push_back(path);
    }
}

class RoundTripTest : public Testing::DataTest {};

TEST_F(RoundTripTest, EverySavedFieldComesBackInANewRuntime) {
    UseResources({{"DefaultDataSave", R"({"m_data":[{"key":"SfxOn","i":1}],"m_version":2})"},
                  {"GameResources",
                   R"({"m_gameItems":[{"itemName":"Coin"},{"itemName":"Gem"},{"itemName":"Lives"},)"
                   R"({"itemName":"UnlimitedLivesTime"},{"itemName":"Bomb"},{"itemName":"Rainbow"},)"
                   R"({"itemName":"Fireball"},{"itemName":"Lightning"},{"itemName":"AddBubble"},)"
                   R"({"itemName":"SuperShooter"},{"itemName":"FireElf"}],)"
                   R"("m_defaultGameItemValues":[{"name":"Coin","value":100}]})"}});

    // The player record, every field and sub-record set.
    Filler filler;
    filler.Fill(GameStorage::GetData());
    const std::string record = GameStorage::Instance().ToString();
    // These are copies, because the record they come from does not outlive the restart below.
    const std::vector<int> piggyBankStar = GameStorage::GetData().piggyBankStar;
    const std::vector<GameStorage::ChristmasPromotionData::LoginReward> loginRewards =
        GameStorage::GetData().christmasPromotion->loginRewards;
    std::vector<std::string> defaults;
    CollectDefaults(Json::parse(record), "", defaults);
    EXPECT_TRUE(defaults.empty()) << "left at a default: " << ::testing::PrintToString(defaults);

    // The key-value store, every slot.
    DataSave2& store = GameResourceHelper::GetPlayerDataSave();
    store.SetValue("MusicOn", false);
    store.SetValue("unlimitedLivesTime", 1234.5f);
    store.SetValue("lastCheckIn", std::string("-8585000000000000000"));
    store.SetValue("checkInIndex", 258);
    // Too large for 32 bits, so a store that narrowed it would fail the comparison after the
    // restart.
    store.SetValue("big", int64_t{1} << 40);
    const std::string storeText = store.ToText();

    // The inventory, every item's count and time.
    Engine::GameObject::Create("Player")->AddComponent<Player>();
    Inventory& inventory = *Player::Instance()->m_inventory;
    for (int i = 1; i <= GameItemName::LastIndex; ++i) {
        // Runs from -25 for the first item in steps of 10, so negative counts are covered and no
        // item gets 0.
        inventory.SetGameItemValue(static_cast<Name>(i), 10 * i - 35);
        inventory.SetGameItemTime(static_cast<Name>(i), 0.5f * static_cast<float>(i));
    }

    Engine::Runtime::Frame();
    GameSystemManager::Instance().CollectAndSaveData(false);
    Restart();

    EXPECT_EQ(GameStorage::Instance().ToString(), record);
    const GameStorage::Data& data = GameStorage::GetData();
    EXPECT_EQ(data.piggyBankStar, piggyBankStar);
    ASSERT_EQ(data.christmasPromotion->loginRewards.size(), 2u);
    EXPECT_EQ(data.christmasPromotion->loginRewards[1].startDate, loginRewards[1].startDate);
    EXPECT_EQ(data.christmasPromotion->loginRewards[1].name, ChristmasPromotionName::Enhance);
    // The counter still holds the number given to the last integer filled, so this fails if a
    // field is added after version.
    EXPECT_EQ(data.valentinesTreasureData->version, filler.n) << "the last field of the record";

    DataSave2& reloaded = GameResourceHelper::GetPlayerDataSave();
    EXPECT_EQ(reloaded.ToText(), storeText);
    // SfxOn comes from the default store and was never set here. The fallbacks passed to these
    // reads differ from the expected values, so a missing key cannot pass as a restored one.
    EXPECT_TRUE(reloaded.GetValue("SfxOn", false));
    EXPECT_FALSE(reloaded.GetValue("MusicOn", true));
    EXPECT_EQ(reloaded.GetValue("unlimitedLivesTime", 0.0f), 1234.5f);
    EXPECT_EQ(reloaded.GetValue("big", int64_t{0}), int64_t{1} << 40);
    EXPECT_EQ(reloaded.m_version, 2);

    Engine::GameObject::Create("Player")->AddComponent<Player>();
    for (int i = 1; i <= GameItemName::LastIndex; ++i) {
        GameItem* item = Player::Instance()->m_inventory->GetItem(static_cast<Name>(i));
        EXPECT_EQ(item->value, 10 * i - 35) << i;
        EXPECT_EQ(item->time, 0.5f * static_cast<float>(i)) << i;
    }
}

}  // namespace
}  // namespace Morvu
