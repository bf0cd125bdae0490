#pragma once
// A set of pointers in one flat array.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

/// Which objects have been seen: an open-addressed table of pointers, so adding one takes nothing from the
/// heap but the table's rare doubling. Null is not a member. Holds no order; nothing walks it.
template <typename T>
class PointerSet {
public:
    /// Adds `item`; true when it was not in the set yet.
    bool insert(const T* item) {
        if (item == nullptr) return false;
        if (2 * (m_count + 1) > m_slots.size()) Grow();
        const T*& slot = m_slots[SlotOf(item)];
        if (slot == item) return false;
        slot = item;
        ++m_count;
        return true;
    }
    /// 1 when `item` is in the set, else 0.
    size_t count(const T* item) const {
        if (item == nullptr || m_count == 0) return 0;
        return m_slots[SlotOf(item)] == item ? 1 : 0;
    }
    /// Makes room for `count` items in all without growing again.
    void reserve(size_t count) {
        while (2 * count > m_slots.size()) Grow();
    }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    void clear() {
        m_slots.assign(m_slots.size(), nullptr);
        m_count = 0;
    }

private:
    static constexpr size_t kFirstSize = 16;

    // The slot holding `item`, or the empty slot where it belongs; the table is never full.
    size_t SlotOf(const T* item) const {
        const size_t mask = m_slots.size() - 1;
        // The top bits of the address times the golden ratio: every bit of the address counts in them.
        size_t at = static_cast<size_t>((static_cast<uint64_t>(reinterpret_cast<uintptr_t>(item)) * 0x9E3779B97F4A7C15ull) >>
                                        m_shift);
        while (m_slots[at] != nullptr && m_slots[at] != item) at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<const T*> old(m_slots.empty() ? kFirstSize : 2 * m_slots.size(), nullptr);
        old.swap(m_slots);
        m_shift = 64;
        for (size_t n = m_slots.size(); n > 1; n >>= 1) --m_shift;
        for (const T* item : old)
            if (item != nullptr) m_slots[SlotOf(item)] = item;
    }

    std::vector<const T*> m_slots;  // a power of two in size, at most half full
    size_t m_count = 0;
    int m_shift = 64;  // 64 less the bits of the table's size
};

}  // namespace Engine
