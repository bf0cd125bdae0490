/*
 * Checks the resource table in two ways: through the shared instance that holds the shipped data,
 * and through FromText, which builds a table of its own from JSON written in the test. Both ways
 * must turn item names into pointers to the GameItem objects of the same table, so the tests
 * compare pointers rather than contents. The last test covers a resource that cannot be found.
 */
#include <gtest/gtest.h>

#include "data/GameResources.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Name = GameItemName::Name;

class GameResourcesTest : public Testing::DataTest {};

TEST_F(GameResourcesTest, ShippedResourcesHoldEveryItemAndResolveProducts) {
    GameResources* resources = GameResources::Instance();
    ASSERT_NE(resources, nullptr);
    // The size equals LastIndex, not LastIndex + 1, because index 0 has no item; the loop
    // therefore starts at 1.
    ASSERT_EQ(resources->m_gameItems.size(), static_cast<size_t>(GameItemName::LastIndex));
    for (int i = 1; i <= GameItemName::LastIndex; ++i) {
        GameItem* item = resources->FindItem(static_cast<Name>(i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_FALSE(item->icon.empty());
    }
    EXPECT_EQ(resources->m_boosterGameItems.size(), 7u);
    EXPECT_FALSE(resources->m_defaultGameItemValues.empty());

    MorvuIAPProduct* coins = resources->m_iapProductCollection.GetProduct("coins_1000");
    ASSERT_NE(coins, nullptr);
    ASSERT_EQ(coins->gameItems.size(), 1u);
    EXPECT_EQ(coins->gameItems[0].item, resources->FindItem(Name::Coin));
    EXPECT_EQ(coins->gameItems[0].value, 1000);
    EXPECT_EQ(resources->m_iapProductCollection.GetProduct("unknown"), nullptr);
}

TEST_F(GameResourcesTest, ReadsNamesAsTextOrNumbers) {
    // An item may be named by text or by its enum number: 5 is read as Bomb and 1 as Coin, so the
    // booster "Bomb" must resolve to the entry written as 5.
    auto resources = GameResources::FromText(
        R"({"m_gameItems":[{"itemName":"Coin","icon":"c"},{"itemName":5,"icon":"b"}],"m_boosterGameItems":["Bomb"],)"
        R"("m_defaultGameItemValues":[{"name":"Coin","value":3},{"name":1,"value":4}],)"
        R"("m_iapProductCollection":{"m_products":[{"productId":"p","removeAd":true,"priceInDollar":0.99,)"
        R"("gameItems":[{"item":"Bomb","value":2,"time":30}]}]}})");
    ASSERT_EQ(resources->m_gameItems.size(), 2u);
    EXPECT_EQ(resources->m_gameItems[1]->itemName, Name::Bomb);
    EXPECT_EQ(resources->m_boosterGameItems[0], resources->m_gameItems[1]);
    ASSERT_EQ(resources->m_defaultGameItemValues.size(), 2u);
    EXPECT_EQ(resources->m_defaultGameItemValues[1].name, Name::Coin);
    EXPECT_EQ(resources->m_defaultGameItemValues[1].value, 4);
    MorvuIAPProduct* product = resources->m_iapProductCollection.GetProduct("p");
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(product->removeAd);
    EXPECT_EQ(product->priceInDollar, 0.99f);
    EXPECT_EQ(product->gameItems[0].time, 30);
}

TEST_F(GameResourcesTest, ReferenceToAMissingItemIsAnError) {
    // Bomb is listed as a booster but no item defines it, so reading throws instead of leaving a
    // null pointer in the list.
    EXPECT_THROW(GameResources::FromText(R"({"m_gameItems":[],"m_boosterGameItems":["Bomb"]})"), std::exception);
    EXPECT_THROW(GameResources::FromText(R"({"m_gameItems":[{"itemName":"Gold"}]})"), std::exception);
}

TEST_F(GameResourcesTest, MissingResourceIsLoggedOnce) {
    UseResources({});
    LogCapture log;
    // Both calls give null but only one error is logged, so the failed load has to be remembered.
    EXPECT_EQ(GameResources::Instance(), nullptr);
    EXPECT_EQ(GameResources::Instance(), nullptr);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace Morvu
