#pragma once
// Shared pools of reusable lists, one per element type, for temporary lists in per-shot code.
#include <vector>

#include "core/ObjectPool.h"

namespace Morvu {

template <typename T>
class ListPool {
public:
    /// An empty list, reused from the pool or new.
    static std::vector<T>* Get() { return s_ListPool().Get(); }
    /// Clears `toRelease` and gives it back to the pool.
    static void Release(std::vector<T>* toRelease) { s_ListPool().Release(toRelease); }

    /// The pool behind this element type, created when the type is first used.
    static ObjectPool<std::vector<T>>& s_ListPool() {
        static ObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>& list) { list.clear(); });
        return pool;
    }
};

}  // namespace Morvu
