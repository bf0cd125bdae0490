#pragma once
// A first-in first-out queue on a ring of slots, for the idle objects of the effect pools.
#include <cstddef>
#include <vector>

namespace Morvu::BubbleGameNS {

/// Keeps its slots when emptied, so taking and putting back allocate nothing once the ring is as large as the
/// pool has ever been.
template <typename T>
class EffectQueue {
public:
    bool Empty() const { return m_count == 0; }
    int Count() const { return static_cast<int>(m_count); }
    void Enqueue(T value) {
        if (m_count == m_slots.size()) Grow();
        m_slots[(m_head + m_count) % m_slots.size()] = value;
        ++m_count;
    }
    /// The oldest entry; the queue must not be empty.
    T Dequeue() {
        T value = m_slots[m_head];
        m_head = (m_head + 1) % m_slots.size();
        --m_count;
        return value;
    }
    /// The entry `index` places after the oldest.
    T At(int index) const { return m_slots[(m_head + static_cast<size_t>(index)) % m_slots.size()]; }
    void Clear() {
        m_head = 0;
        m_count = 0;
    }

private:
    void Grow() {
        std::vector<T> slots(m_slots.empty() ? 8 : m_slots.size() * 2);
        for (size_t i = 0; i < m_count; ++i) slots[i] = m_slots[(m_head + i) % m_slots.size()];
        m_slots.swap(slots);
        m_head = 0;
    }

    std::vector<T> m_slots;
    size_t m_head = 0;
    size_t m_count = 0;
};

}  // namespace Morvu::BubbleGameNS
