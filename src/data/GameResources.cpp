/*
 * Builds the tables of items, boosters, starting counts and purchase products from one JSON
 * resource. Instance loads it on first use, Load turns a failure into null, and FromText does the
 * reading. Items are read first because boosters and product grants refer to them by name. One
 * unknown item name makes the whole load fail, so a table with gaps is never returned.
 */
#include "data/GameResources.h"

#include <stdexcept>

#include "data/RecordJson.h"
#include "data/ResourceText.h"
#include "engine/core/Log.h"

namespace Morvu {
namespace {
using Json = RecordJson::Json;

// Item names are written as text ("Coin") or as their number.
GameItemName::Name ReadItemName(const Json& json) {
    // For example, 1 gives Coin, while 12 lies past LastIndex and ends in the throw below. A
    // number that yields no int becomes -1 and is rejected the same way.
    if (json.is_number_integer()) {
        const int value = Engine::JsonRead::Integer<int>(json).value_or(-1);
        if (value >= 0 && value <= GameItemName::LastIndex) return static_cast<GameItemName::Name>(value);
    } else if (json.is_string()) {
        if (auto name = GameItemName::Parse(json.get<std::string>())) return *name;
    }
    throw std::runtime_error("unknown game item " + Engine::JsonRead::Excerpt(json));
}

// A missing or null member reads as an empty list.
const Json& Member(const Json& json, const char* name) {
    // Static because the function returns a reference; a local array would be gone by the time the
    // caller loops over it.
    static const Json kEmptyArray = Json::array();
    if (!json.is_object()) return kEmptyArray;
    auto it = json.find(name);
    return it == json.end() || it->is_null() ? kEmptyArray : *it;
}

// The result starts as the fallback and keeps it unless the reader writes to it. For text the
// callers must name std::string, since a literal fallback would otherwise make T a character
// pointer.
template <typename T>
T Value(const Json& json, const char* name, T fallback) {
    T value = fallback;
    RecordJson::Reader{json}(name, value);
    return value;
}
}  // namespace

GameResources* GameResources::Instance() {
    // The separate flag records that loading was tried. A failed load leaves the instance null, so
    // testing the instance instead would read the resource again on each call.
    if (!s_hasInstance) {
        s_hasInstance.reset(std::make_unique<bool>(true));
        s_instance.reset(Load());
    }
    return s_instance.get();
}

std::unique_ptr<GameResources> GameResources::Load() {
    auto text = ResourceText::Load(kResourceName);
    if (!text) return nullptr;
    try {
        return FromText(*text);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Cannot read the resource ") + kResourceName + ": " + e.what());
        return nullptr;
    }
}

std::unique_ptr<GameResources> GameResources::FromText(const std::string& text) {
    const Json json = RecordJson::ParseText(text);
    auto resources = std::make_unique<GameResources>();
    // Searches the items read so far, so it may be used only after the m_gameItems loop. A valid
    // name without an item throws too.
    auto itemOf = [&](const Json& name) {
        GameItem* item = resources->FindItem(ReadItemName(name));
        if (!item) throw std::runtime_error("no item asset for " + Engine::JsonRead::Excerpt(name));
        return item;
    };

    for (const Json& entry : Member(json, "m_gameItems")) {
        // m_itemAssets owns the items and the other lists hold plain pointers to them. Those
        // pointers stay valid while the vector grows, because each item is allocated on its own.
        resources->m_itemAssets.push_back(
            std::make_unique<GameItem>(ReadItemName(entry.at("itemName")), Value<std::string>(entry, "icon", "")));
        resources->m_gameItems.push_back(resources->m_itemAssets.back().get());
    }
    for (const Json& name : Member(json, "m_boosterGameItems")) resources->m_boosterGameItems.push_back(itemOf(name));
    for (const Json& entry : Member(json, "m_defaultGameItemValues"))
        resources->m_defaultGameItemValues.push_back({ReadItemName(entry.at("name")), Value(entry, "value", 0)});

    // A missing collection reads as an empty array, and looking up m_products in that gives an
    // empty array again, so the loop simply does not run.
    for (const Json& entry : Member(Member(json, "m_iapProductCollection"), "m_products")) {
        auto product = std::make_unique<MorvuIAPProduct>();
        product->productId = Value<std::string>(entry, "productId", "");
        product->isNoneConsumable = Value(entry, "isNoneConsumable", false);
        product->removeAd = Value(entry, "removeAd", false);
        product->priceInDollar = Value(entry, "priceInDollar", 0.0f);
        product->bundleName = Value<std::string>(entry, "bundleName", "");
        product->bundleNameTr = Value<std::string>(entry, "bundleNameTr", "");
        product->discountRate = Value(entry, "discountRate", 0.0f);
        product->moreRate = Value(entry, "moreRate", 0);
        for (const Json& grant : Member(entry, "gameItems"))
            product->gameItems.push_back({itemOf(grant.at("item")), Value(grant, "value", 0), Value(grant, "time", 0)});
        resources->m_iapProductCollection.m_products.push_back(std::move(product));
    }
    return resources;
}

GameItem* GameResources::FindItem(GameItemName::Name name) const {
    for (GameItem* item : m_gameItems)
        if (item->itemName == name) return item;
    return nullptr;
}

}  // namespace Morvu
