#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/PointerSet.h"

namespace {

using Engine::PointerSet;

struct Item {
    int64_t padding[3] = {};
};

// Insertions in a scrambled order with repeats, past several doublings of the table: each answer must match a
// plain set's, and so must every look-up, members and strangers alike.
TEST(PointerSetTest, AnswersAsAPlainSetThroughManyInsertionsAndRepeats) {
    std::vector<Item> items(5000);
    std::vector<Item> strangers(500);
    PointerSet<Item> set;
    std::set<const Item*> model;
    uint32_t seed = 11;
    for (int step = 0; step < 20000; ++step) {
        seed = seed * 1103515245u + 12345u;
        const Item* item = &items[(seed >> 8) % items.size()];
        ASSERT_EQ(set.insert(item), model.insert(item).second) << "step " << step;
    }
    EXPECT_EQ(set.size(), model.size());
    for (const Item& item : items) EXPECT_EQ(set.count(&item), model.count(&item));
    for (const Item& item : strangers) EXPECT_EQ(set.count(&item), 0u);
}

// Room made ahead, on an empty set and on one with members: the members stay, and the set answers as before.
TEST(PointerSetTest, ReservingRoomKeepsTheMembers) {
    std::vector<Item> items(300);
    PointerSet<Item> set;
    set.reserve(0);
    EXPECT_TRUE(set.empty());
    for (size_t i = 0; i < 100; ++i) ASSERT_TRUE(set.insert(&items[i]));
    set.reserve(600);
    EXPECT_EQ(set.size(), 100u);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(set.count(&items[i]), i < 100 ? 1u : 0u) << i;
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(set.insert(&items[i]), i >= 100) << i;
    EXPECT_EQ(set.size(), items.size());
    PointerSet<Item> fresh;
    fresh.reserve(50);
    EXPECT_EQ(fresh.count(&items[0]), 0u);
    EXPECT_TRUE(fresh.insert(&items[0]));
    EXPECT_FALSE(fresh.insert(&items[0]));
}

TEST(PointerSetTest, NullIsNeverAMemberAndClearEmptiesTheSet) {
    PointerSet<Item> set;
    EXPECT_EQ(set.count(nullptr), 0u);
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_TRUE(set.empty());
    Item a, b;
    EXPECT_EQ(set.count(&a), 0u) << "an empty set holds no table yet";
    EXPECT_TRUE(set.insert(&a));
    EXPECT_FALSE(set.insert(&a));
    EXPECT_TRUE(set.insert(&b));
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.count(&a), 0u);
    EXPECT_TRUE(set.insert(&a)) << "a cleared set takes its members again";
    EXPECT_EQ(set.size(), 1u);
}

}  // namespace
