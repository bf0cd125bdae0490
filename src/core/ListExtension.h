#pragma once
// List operations used throughout the board and the effects: removal by swap and in-place shuffles.
#include <iterator>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Morvu {

class ListExtension {
public:
    /// Overwrites the element at `index` with the last one and drops the last; the order is not kept.
    template <typename T>
    static void RemoveBySwap(std::vector<T>& list, int index) {
        const int count = static_cast<int>(list.size());
        if (index < 0 || index >= count) {
            Engine::Log::Error("RemoveBySwap: index " + std::to_string(index) + " is outside a list of " +
                               std::to_string(count));
            return;
        }
        if (index != count - 1) list[index] = std::move(list.back());
        list.pop_back();
    }

    /// Shuffles in place with the engine's shared random source.
    template <std::ranges::random_access_range List>
    static void Shuffle(List&& list) {
        ShuffleWith(list, [](int n) { return Engine::Random::Range(0, n); });
    }

    /// Shuffles in place with the given seeded random source.
    template <std::ranges::random_access_range List>
    static void Shuffle(List&& list, Engine::RandomSource& rand) {
        ShuffleWith(list, [&rand](int n) { return rand.Range(0, n); });
    }

private:
    // Fisher-Yates from the end; lists of 0 or 1 element draw nothing.
    template <typename List, typename Draw>
    static void ShuffleWith(List& list, Draw&& draw) {
        using std::swap;
        auto first = std::ranges::begin(list);
        int n = static_cast<int>(std::ranges::size(list));
        while (n > 1) {
            const int k = draw(n);
            --n;
            swap(first[n], first[k]);
        }
    }
};

}  // namespace Morvu
