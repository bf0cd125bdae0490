#pragma once
// A stack pool of reusable objects. The pool creates and owns every object it hands out;
// callers give each one back with Release.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace Morvu {

template <typename T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    ObjectPool() = default;
    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// A free object, or a new one when none is free.
    T* Get() {
        T* element;
        if (m_Stack.empty()) {
            element = Fresh();
            ++m_countAll;
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
            *FreeFlagOf(element) = false;
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    /// Gives `element` back. An object that is free already, or that this pool did not hand out,
    /// is reported and left alone, so that no object is ever handed out twice.
    void Release(T* element) {
        bool* free = FreeFlagOf(element);
        if (free == nullptr) {
            Engine::Log::Error("Trying to release an object that does not belong to this pool.");
            return;
        }
        if (*free) {
            Engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        *free = true;
        m_Stack.push_back(element);
    }

    /// Objects this pool has created.
    int countAll() const { return m_countAll; }
    /// Objects handed out and not yet given back.
    int countActive() const { return m_countAll - countInactive(); }
    /// Free objects.
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

private:
    // The objects live in arrays that double in size up to a limit, so a pool of thousands takes a few heap
    // blocks, and whether an object is the pool's (and free) is read from its array without a look-up table.
    static constexpr std::size_t kFirstChunk = 16;
    static constexpr std::size_t kLargestChunk = 1024;
    struct Chunk {
        explicit Chunk(std::size_t n) : items(new T[n]), free(new bool[n]()), size(n) {}
        std::unique_ptr<T[]> items;
        std::unique_ptr<bool[]> free;
        std::size_t size;
        std::size_t used = 0;  // objects handed out at least once, from the front
    };

    T* Fresh() {
        if (m_chunks.empty() || m_chunks.back().used == m_chunks.back().size)
            m_chunks.emplace_back(m_chunks.empty() ? kFirstChunk : std::min(2 * m_chunks.back().size, kLargestChunk));
        Chunk& chunk = m_chunks.back();
        return &chunk.items[chunk.used++];
    }

    /// The free flag of an object this pool has handed out, or null for any other address. The search starts
    /// at the newest array: the arrays double, so most objects live in the last ones.
    bool* FreeFlagOf(const T* element) {
        const auto address = reinterpret_cast<std::uintptr_t>(element);
        for (auto it = m_chunks.rbegin(); it != m_chunks.rend(); ++it) {
            Chunk& chunk = *it;
            const auto first = reinterpret_cast<std::uintptr_t>(chunk.items.get());
            if (address < first || address >= first + chunk.used * sizeof(T)) continue;
            const std::uintptr_t offset = address - first;
            if (offset % sizeof(T) != 0) return nullptr;
            return &chunk.free[offset / sizeof(T)];
        }
        return nullptr;
    }

    std::vector<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    int m_countAll = 0;
    std::vector<Chunk> m_chunks;
};

}  // namespace Morvu
