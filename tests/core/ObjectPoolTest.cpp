/*
 * Checks a pool that creates objects on demand, owns them, and hands released ones out again, last
 * released first. The counts tie together: all objects are either active or inactive, and the
 * total grows only when no free object is left. Wrong releases are logged and ignored, so the
 * tests check both the message and the unchanged state.
 */
#include "core/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Morvu::ObjectPool;

// Compared with the pool's message as a whole, so both texts must change together.
constexpr const char* kAlreadyReleased = "Internal error. Trying to destroy object that is already released to pool.";

struct Item {
    int gets = 0;
    int releases = 0;
};

TEST(ObjectPool, GetCreatesThenReusesTheReleasedObject) {
    ObjectPool<Item> pool;
    Item* first = pool.Get();
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    EXPECT_EQ(pool.countInactive(), 0);
    pool.Release(first);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(pool.countAll(), 1);
}

TEST(ObjectPool, FreeObjectsComeBackLastInFirstOut) {
    ObjectPool<Item> pool;
    Item* a = pool.Get();
    Item* b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    // Both free objects are out again, so this call has to create a third.
    EXPECT_NE(pool.Get(), a);
    EXPECT_EQ(pool.countAll(), 3);
}

TEST(ObjectPool, ThousandsOfObjectsAreKeptApartAndTrackedOneByOne) {
    constexpr int kCount = 2500;
    ObjectPool<Item> pool;
    std::vector<Item*> items;
    for (int i = 0; i < kCount; ++i) {
        items.push_back(pool.Get());
        // Each object stores its own index; if two shared memory, the later write would show in
        // the loop below.
        items.back()->gets = i;
    }
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(items[static_cast<size_t>(i)]->gets, i);
    for (int i = 0; i < kCount; i += 3) pool.Release(items[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.countAll(), kCount);
    // Indices 0, 3, up to 2499 went back, which is (2500 + 2) / 3 = 834 objects.
    EXPECT_EQ(pool.countInactive(), (kCount + 2) / 3);
    {
        Engine::LogCapture log;
        // Index 2498 is not a multiple of 3, so it is still out and this release is valid. The
        // next two calls are the ones reported.
        pool.Release(items[kCount - 2]);  // handed out: goes back
        pool.Release(items[kCount - 2]);
        pool.Release(items[3]);
        EXPECT_EQ(log.Count(kAlreadyReleased), 2);
    }
    // Last in, first out, also across the pool's arrays.
    EXPECT_EQ(pool.Get(), items[kCount - 2]);
    // (2500 - 1) / 3 * 3 is 2499, the last index the loop released.
    EXPECT_EQ(pool.Get(), items[(kCount - 1) / 3 * 3]);
    EXPECT_EQ(pool.countAll(), kCount);
}

TEST(ObjectPool, ActionsRunOnEveryGetAndRelease) {
    ObjectPool<Item> pool([](Item& i) { ++i.gets; }, [](Item& i) { ++i.releases; });
    Item* item = pool.Get();
    pool.Release(item);
    pool.Get();
    // The get action also runs for a newly created object, so two gets count as 2.
    EXPECT_EQ(item->gets, 2);
    EXPECT_EQ(item->releases, 1);
}

// Giving an object back twice must not let two callers receive it, whether or not others were
// released in between.
struct DoubleReleaseCase {
    const char* name;
    bool otherReleasedBetween;
};

class ObjectPoolDoubleRelease : public ::testing::TestWithParam<DoubleReleaseCase> {};

TEST_P(ObjectPoolDoubleRelease, IsReportedAndIgnored) {
    ObjectPool<Item> pool(nullptr, [](Item& i) { ++i.releases; });
    Item* item = pool.Get();
    Item* other = pool.Get();
    pool.Release(item);
    // With another object released on top, comparing only with the most recently freed one would
    // miss the repeat.
    if (GetParam().otherReleasedBetween) pool.Release(other);
    Engine::LogCapture log;
    pool.Release(item);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{kAlreadyReleased});
    EXPECT_EQ(item->releases, 1);
    const int freeCount = GetParam().otherReleasedBetween ? 2 : 1;
    EXPECT_EQ(pool.countInactive(), freeCount);
    Item* firstOut = pool.Get();
    Item* secondOut = pool.Get();
    // If the object had been stored twice, both calls would return it. With one free object, the
    // second call creates a new one.
    EXPECT_NE(firstOut, secondOut);
}

INSTANTIATE_TEST_SUITE_P(Orders, ObjectPoolDoubleRelease,
                         ::testing::Values(DoubleReleaseCase{"OnTop", false}, DoubleReleaseCase{"BelowOthers", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectPool, ForeignObjectIsReportedAndNotPooled) {
    ObjectPool<Item> pool;
    // This object lives on the stack; pooling it would later hand out a pointer to a dead local.
    // Null gets the same message.
    Item foreign;
    Engine::LogCapture log;
    pool.Release(&foreign);
    pool.Release(nullptr);
    EXPECT_EQ(log.Count("Trying to release an object that does not belong to this pool."), 2);
    EXPECT_EQ(pool.countInactive(), 0);
    EXPECT_NE(pool.Get(), &foreign);
}

}  // namespace
