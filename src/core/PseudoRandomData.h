#pragma once
// A seeded weighted picker: an entry that takes part in a draw and loses gains weight until it wins.
#include <bit>
#include <cstdint>
#include <functional>
#include <ranges>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Morvu {

template <typename T>
class PseudoRandomData {
public:
    /// One weighted entry.
    struct DataInfo {
        T number{};
        float baseP = 0.0f;
        /// Draws lost as a candidate since the entry last won, was added or was reset.
        int32_t reward = 0;
        /// The weight of the latest draw that weighed this entry.
        float calculatedBaseP = 0.0f;
    };

    PseudoRandomData() { m_dataToPick.reserve(kPickListCapacity); }
    PseudoRandomData(const PseudoRandomData& other)
        : m_data(other.m_data), m_reward(other.m_reward), m_random(other.m_random), m_isInited(other.m_isInited) {
        m_dataToPick.reserve(kPickListCapacity);
    }
    PseudoRandomData& operator=(const PseudoRandomData& other) {
        m_data = other.m_data;
        m_reward = other.m_reward;
        m_dataToPick.clear();
        m_random = other.m_random;
        m_isInited = other.m_isInited;
        return *this;
    }

    /// Seeds the picker's own generator; draws then repeat for the same seed.
    void SetRandom(uint32_t seed) {
        m_isInited = true;
        Seed(seed);
    }

    void AddNumber(const T& number, float propability) { m_data.push_back({number, propability, 0, 0.0f}); }

    bool HasNumber(const T& number) const {
        for (const DataInfo& d : m_data)
            if (d.number == number) return true;
        return false;
    }

    std::vector<T> GetNumberList() const {
        std::vector<T> numbers;
        numbers.reserve(m_data.size());
        for (const DataInfo& d : m_data) numbers.push_back(d.number);
        return numbers;
    }

    /// The entries' numbers in entry order, read from the live entries.
    auto GetNumbers() const {
        return m_data | std::views::transform([](const DataInfo& d) -> const T& { return d.number; });
    }

    /// Removes the first entry holding `number`.
    void RemoveNumber(const T& number) {
        for (auto it = m_data.begin(); it != m_data.end(); ++it) {
            if (it->number == number) {
                m_data.erase(it);
                return;
            }
        }
    }

    int GetCount() const { return static_cast<int>(m_data.size()); }

    /// Drops every entry; the bonus and the generator stay as they are.
    void Clear() {
        m_data.clear();
        m_dataToPick.clear();
    }

    void ResetReward() {
        for (DataInfo& d : m_data) d.reward = 0;
    }

    /// Draws over all entries with the weights their latest filtered draw left on them.
    T Pick() {
        return PickFrom(m_data.size(), [this](size_t i) -> DataInfo& { return m_data[i]; });
    }

    /// Weighs and draws among the entries in `allowList` (all when absent or empty) and not in `ignoreList`.
    T Pick(const std::vector<T>* allowList, std::span<const T> ignoreList) {
        const bool filterAllowed = allowList != nullptr && !allowList->empty();
        return PickFiltered(filterAllowed ? std::span<const T>(*allowList) : std::span<const T>(), ignoreList);
    }
    T PickWithIgnore(std::span<const T> ignoreList) { return PickFiltered({}, ignoreList); }
    T PickWithAllow(std::span<const T> allowList) { return PickFiltered(allowList, {}); }

    /// The entries in entry order, for inspection.
    const std::vector<DataInfo>& entries() const { return m_data; }

private:
    static constexpr size_t kPickListCapacity = 10;

    static bool Contains(std::span<const T> list, const T& number) {
        for (const T& n : list)
            if (n == number) return true;
        return false;
    }

    // Marsaglia's 32-bit xorshift (13, 17, 5); a step yields the word from before it.
    uint32_t Step() {
        const uint32_t t = m_random;
        uint32_t s = m_random;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        m_random = s;
        return t;
    }
    void Seed(uint32_t seed) {
        m_random = seed;
        Step();
    }
    /// In [0, 1) with 23 random bits.
    float NextFraction() { return std::bit_cast<float>((Step() >> 9) | 0x3F800000u) - 1.0f; }
    /// In [0, n) for n >= 1.
    uint32_t NextIndex(uint32_t n) {
        return static_cast<uint32_t>((static_cast<uint64_t>(Step()) * n) >> 32);
    }

    /// Seeds from the frame time and this object's identity, unless seeded already.
    void LazyInit() {
        if (m_isInited) return;
        m_isInited = true;
        const auto identity = static_cast<int32_t>(std::hash<const void*>{}(this));
        const float sum = Engine::Time::time() * 1000.0f + static_cast<float>(identity);
        // Truncated toward zero; a negative sum keeps the bits of its signed 32-bit value.
        constexpr float kLimit = 9.0e18f;
        const float bounded = sum < -kLimit ? -kLimit : (sum > kLimit ? kLimit : sum);
        Seed(static_cast<uint32_t>(static_cast<int64_t>(bounded)));
    }

    T PickFiltered(std::span<const T> allowList, std::span<const T> ignoreList) {
        LazyInit();
        m_dataToPick.clear();
        for (DataInfo& d : m_data) {
            if (!ignoreList.empty() && Contains(ignoreList, d.number)) continue;
            if (!allowList.empty() && !Contains(allowList, d.number)) continue;
            d.calculatedBaseP = (m_reward * static_cast<float>(d.reward) + 1.0f) * d.baseP;
            m_dataToPick.push_back(&d);
        }
        return PickFrom(m_dataToPick.size(), [this](size_t i) -> DataInfo& { return *m_dataToPick[i]; });
    }

    /// The core selection over `count` candidates, each owning the stretch [start, start + weight).
    template <typename EntryAt>
    T PickFrom(size_t count, EntryAt&& entryAt) {
        LazyInit();
        if (count == 0) {
            Engine::Log::Error("No Random Data to Pick, fall back to Random");
            if (m_data.empty()) return T{};
            return m_data[NextIndex(static_cast<uint32_t>(m_data.size()))].number;
        }
        double sum = 0.0;
        for (size_t i = 0; i < count; ++i) sum += entryAt(i).calculatedBaseP;
        const float total = static_cast<float>(sum);
        const float r = total * NextFraction();

        const DataInfo* winner = nullptr;
        float c = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            DataInfo& d = entryAt(i);
            const float end = c + d.calculatedBaseP;
            if (winner == nullptr && (i + 1 == count || (c <= r && r < end))) {
                winner = &d;
                d.reward = 0;
            } else {
                ++d.reward;
            }
            c = end;
        }
        return winner->number;
    }

    std::vector<DataInfo> m_data;

public:
    /// Weight bonus per lost draw.
    float m_reward = 1.0f;

private:
    // Candidates of the current draw: links into m_data, reused by every filtered draw.
    std::vector<DataInfo*> m_dataToPick;
    uint32_t m_random = 0;
    bool m_isInited = false;
};

}  // namespace Morvu
