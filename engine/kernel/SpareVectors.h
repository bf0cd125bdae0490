#pragma once
// Arrays for work that takes one and gives it back soon after, kept between uses with their room.
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

/// A few emptied arrays of T per thread, up to `kCapacity` elements each, handed out again before new ones.
template <typename T, std::size_t kCount = 4, std::size_t kCapacity = 4096>
class SpareVectors {
public:
    static std::vector<T> Take() {
        std::vector<std::vector<T>>& spare = Spare();
        if (spare.empty()) return {};
        std::vector<T> items = std::move(spare.back());
        spare.pop_back();
        return items;
    }
    static void GiveBack(std::vector<T> items) {
        std::vector<std::vector<T>>& spare = Spare();
        if (spare.size() >= kCount || items.capacity() > kCapacity) return;
        items.clear();
        spare.push_back(std::move(items));
    }
    /// Keeps `items` with what they hold, for a user that tells stale elements apart itself; up to `kCapacity`
    /// elements.
    static void GiveBackAsItIs(std::vector<T> items) {
        std::vector<std::vector<T>>& spare = Spare();
        if (items.empty() || spare.size() >= kCount || items.size() > kCapacity) return;
        spare.push_back(std::move(items));
    }

private:
    static std::vector<std::vector<T>>& Spare() {
        thread_local std::vector<std::vector<T>> spare;
        return spare;
    }
};

}  // namespace Engine
