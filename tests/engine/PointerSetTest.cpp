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
