#pragma once
// The objects a transform or a scene owns, in sibling order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/kernel/Object.h"

namespace Engine {

class GameObject;

/// A sequence of owned objects that takes nothing from the heap while empty and makes taking one from either
/// end cheap: the live objects sit at the tail of one array, behind the slots freed at its front, which are
/// given back once they outnumber the live ones. Indices and iterators count from the first live object.
class OwnedObjects {
public:
    using value_type = std::unique_ptr<GameObject>;
    using Storage = std::vector<value_type, ObjectAllocator<value_type>>;
    using iterator = Storage::iterator;
    using const_iterator = Storage::const_iterator;

    OwnedObjects() = default;
    OwnedObjects(const OwnedObjects&) = delete;
    OwnedObjects& operator=(const OwnedObjects&) = delete;

    size_t size() const { return m_items.size() - m_head; }
    bool empty() const { return m_items.size() == m_head; }

    // Any change of the sequence, and any access that could make one, forgets which objects are known off.
    value_type& operator[](size_t i) {
        m_off = 0;
        return m_items[m_head + i];
    }
    const value_type& operator[](size_t i) const { return m_items[m_head + i]; }
    value_type& front() {
        m_off = 0;
        return m_items[m_head];
    }
    const value_type& front() const { return m_items[m_head]; }
    value_type& back() {
        m_off = 0;
        return m_items.back();
    }
    const value_type& back() const { return m_items.back(); }

    iterator begin() {
        m_off = 0;
        return m_items.begin() + static_cast<std::ptrdiff_t>(m_head);
    }
    iterator end() {
        m_off = 0;
        return m_items.end();
    }
    const_iterator begin() const { return m_items.begin() + static_cast<std::ptrdiff_t>(m_head); }
    const_iterator end() const { return m_items.end(); }

    void push_back(value_type object) {
        m_off = 0;
        if (m_head > 0 && m_items.size() == m_items.capacity()) Compact();
        m_items.push_back(std::move(object));
    }
    /// Whether the object at `index` is known to be switched off itself and inactive in the hierarchy, as the
    /// activation walk last found it: a walk that switches their parent passes such objects over. What is
    /// known is forgotten at any change of the sequence; the object tells when it is switched on itself.
    bool knownOff(size_t index) const { return index < 32 && (m_off >> index & 1u); }
    void NoteOff(size_t index) {
        if (index < 32) m_off |= 1u << index;
    }
    void ForgetOff() { m_off = 0; }
    /// Room for `count` objects in all, so that adding that many takes one allocation.
    void reserve(size_t count) { m_items.reserve(m_head + count); }
    void pop_back() {
        m_off = 0;
        m_items.pop_back();
        if (m_items.size() == m_head) Reset();
    }
    /// Frees the objects front to back, as a sequence does.
    void clear() {
        for (size_t i = m_head; i < m_items.size(); ++i) m_items[i].reset();
        Reset();
    }

    /// Takes the object at `index` out; the objects before it move up when they are the fewer.
    value_type take(size_t index) {
        m_off = 0;
        const size_t at = m_head + index;
        value_type taken = std::move(m_items[at]);
        if (index < size() / 2) {
            std::move_backward(begin(), begin() + static_cast<std::ptrdiff_t>(index), m_items.begin() + static_cast<std::ptrdiff_t>(at) + 1);
            ++m_head;
            if (m_head == m_items.size()) Reset();
            else if (m_head > size()) Compact();
        } else {
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
            if (m_items.size() == m_head) Reset();
        }
        return taken;
    }
    /// Takes out, in one pass, every object `taken` holds for, and appends them to `out` in their order; the
    /// others keep theirs.
    template <typename Pred, typename Out>
    void take_if(Pred taken, Out& out) {
        m_off = 0;
        size_t kept = m_head;
        for (size_t i = m_head; i < m_items.size(); ++i) {
            if (taken(m_items[i].get())) out.push_back(std::move(m_items[i]));
            else if (kept++ != i) m_items[kept - 1] = std::move(m_items[i]);
        }
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(kept), m_items.end());
        if (m_items.size() == m_head) Reset();
    }
    iterator erase(const_iterator position) {
        const size_t index = static_cast<size_t>(position - begin());
        take(index);
        return begin() + static_cast<std::ptrdiff_t>(index);
    }
    iterator insert(const_iterator position, value_type object) {
        m_off = 0;
        const size_t index = static_cast<size_t>(position - begin());
        if (index == 0 && m_head > 0) {
            m_items[--m_head] = std::move(object);
            return begin();
        }
        return m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(m_head + index), std::move(object));
    }

private:
    void Reset() {
        m_items.clear();
        m_head = 0;
        m_off = 0;
    }
    void Compact() {
        m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }

    // Before the array, so a walk over the children reads one run of bytes.
    uint32_t m_head = 0;
    uint32_t m_off = 0;  // which of the first 32 objects are known to be off, and to stay so until a change
    Storage m_items;
};

}  // namespace Engine
