#include "core/RecycledMemory.h"

#include <array>
#include <new>

namespace Morvu {

namespace {
constexpr std::size_t kStep = alignof(std::max_align_t);
constexpr std::size_t kClasses = RecycledMemory::kLargest / kStep;
constexpr std::size_t kChunkBytes = 64 << 10;

struct FreeRecord {
    FreeRecord* next;
};

/// The free records of each size class and the chunk the next new ones are cut from. Each thread keeps its
/// own; a record freed on another thread than it was taken on joins that thread's lists. The lists and their
/// chunks are never freed: records may still go back while the program exits, after thread-local and static
/// objects have gone.
struct Lists {
    std::array<FreeRecord*, kClasses> free{};
    std::byte* cut = nullptr;
    std::size_t left = 0;
};

Lists& ThisThread() {
    thread_local Lists* lists = new Lists;
    return *lists;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
}  // namespace

void* RecycledMemory::Take(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    Lists& lists = ThisThread();
    const std::size_t sizeClass = ClassOf(size);
    if (FreeRecord* record = lists.free[sizeClass]) {
        lists.free[sizeClass] = record->next;
        return record;
    }
    const std::size_t bytes = (sizeClass + 1) * kStep;
    if (lists.left < bytes) {
        lists.cut = static_cast<std::byte*>(::operator new(kChunkBytes));
        lists.left = kChunkBytes;  // what was left of the last chunk is too small to matter
    }
    void* memory = lists.cut;
    lists.cut += bytes;
    lists.left -= bytes;
    return memory;
}

void RecycledMemory::GiveBack(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) return;
    if (size > kLargest) {
        ::operator delete(memory);
        return;
    }
    Lists& lists = ThisThread();
    const std::size_t sizeClass = ClassOf(size);
    auto* record = static_cast<FreeRecord*>(memory);
    record->next = lists.free[sizeClass];
    lists.free[sizeClass] = record;
}

}  // namespace Morvu
