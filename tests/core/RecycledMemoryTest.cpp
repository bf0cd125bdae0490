// Records of many sizes from the free lists: each whole and apart from the others, aligned as the heap aligns,
// and what goes back is what the next record of its size gets.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/RecycledMemory.h"

using Morvu::RecycledAllocation;
using Morvu::RecycledMemory;

namespace {

struct Taken {
    unsigned char* memory;
    std::size_t size;
    unsigned char fill;
};

TEST(RecycledMemoryTest, RecordsOfEverySizeStayWholeAndAreReusedBySize) {
    std::vector<Taken> taken;
    // Enough to run through more than one chunk, sizes across every class and past the largest.
    for (int i = 0; i < 3000; ++i) {
        const std::size_t size = 1 + static_cast<std::size_t>(i * 37) % (RecycledMemory::kLargest + 200);
        auto* memory = static_cast<unsigned char*>(RecycledMemory::Take(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignof(std::max_align_t), 0u) << "size " << size;
        const auto fill = static_cast<unsigned char>(i);
        std::memset(memory, fill, size);
        taken.push_back({memory, size, fill});
    }
    for (const Taken& t : taken)
        for (std::size_t b = 0; b < t.size; ++b) ASSERT_EQ(t.memory[b], t.fill) << "size " << t.size << " byte " << b;

    // A record given back is the next one of its size class, not of another.
    const Taken small = taken[10];
    RecycledMemory::GiveBack(small.memory, small.size);
    void* other = RecycledMemory::Take(small.size + 64);
    EXPECT_NE(other, small.memory);
    EXPECT_EQ(RecycledMemory::Take(small.size), small.memory);
    RecycledMemory::GiveBack(other, small.size + 64);
    for (std::size_t i = 11; i < taken.size(); ++i) RecycledMemory::GiveBack(taken[i].memory, taken[i].size);
}

/// Classes derived from the base give back the size of what they are, also when deleted through the base.
struct Record : RecycledAllocation {
    virtual ~Record() = default;
    int value = 0;
};
struct LargerRecord : Record {
    char payload[200] = {};
};

TEST(RecycledMemoryTest, ARecordDeletedThroughItsBaseGoesBackToItsOwnSize) {
    Record* larger = new LargerRecord;
    delete larger;
    Record* small = new Record;
    EXPECT_NE(static_cast<void*>(small), static_cast<void*>(larger));  // a small record does not take the larger's place
    Record* again = new LargerRecord;
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(larger));
    delete again;
    delete small;
}

}  // namespace
