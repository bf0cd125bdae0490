/*
 * Checks that released lists are reused, emptied and stripped of what they held. The pool is
 * static for each element type, so its state outlives a test; each test here uses an element type
 * of its own.
 */
#include "core/ListPool.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Morvu::ListPool;

struct Marker {
    int value = 0;
};

TEST(ListPool, ReleasedListComesBackEmpty) {
    std::vector<Marker>* list = ListPool<Marker>::Get();
    list->push_back({1});
    list->push_back({2});
    ListPool<Marker>::Release(list);
    std::vector<Marker>* again = ListPool<Marker>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    ListPool<Marker>::Release(again);
}

TEST(ListPool, WarmPoolCreatesNoNewLists) {
    auto& pool = ListPool<double>::s_ListPool();
    // One round trip leaves at least one free list, so the ten rounds below have something to
    // reuse.
    ListPool<double>::Release(ListPool<double>::Get());
    const int created = pool.countAll();
    for (int i = 0; i < 10; ++i) {
        std::vector<double>* list = ListPool<double>::Get();
        list->assign(50, 1.0);
        ListPool<double>::Release(list);
    }
    EXPECT_EQ(pool.countAll(), created);
    EXPECT_EQ(pool.countActive(), 0);
}

TEST(ListPool, ReleaseLetsGoOfTheReferencedObjects) {
    auto shared = std::make_shared<int>(7);
    std::vector<std::shared_ptr<int>>* list = ListPool<std::shared_ptr<int>>::Get();
    list->push_back(shared);
    EXPECT_EQ(shared.use_count(), 2);
    ListPool<std::shared_ptr<int>>::Release(list);
    // The list itself stays in the pool, so the count drops only because releasing clears the
    // elements.
    EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
