#pragma once
// Memory for small records that a board makes and frees by the thousand (its bubbles, their springs and
// collider holders): free lists per size, fed from chunks that stay with the program, so a level's records
// take the memory the last level's let go instead of a heap call each.
#include <cstddef>

namespace Morvu {

class RecycledMemory {
public:
    /// Records up to this size come from the free lists; larger ones from the heap.
    static constexpr std::size_t kLargest = 1024;

    /// `size` bytes, aligned as the heap aligns.
    static void* Take(std::size_t size);
    /// Gives back what `Take(size)` returned.
    static void GiveBack(void* memory, std::size_t size) noexcept;
};

/// A base that makes the objects of a class, and of every class derived from it, take their memory from
/// RecycledMemory (a class deleted through a base must have a virtual destructor, as with any delete).
struct RecycledAllocation {
    static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { RecycledMemory::GiveBack(memory, size); }
};

}  // namespace Morvu
