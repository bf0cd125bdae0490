#pragma once
// A stack pool of reusable objects. The pool creates and owns every object it hands out;
// callers give each one back with Release.
#include <functional>
#include <memory>
#include <unordered_map>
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
            m_owned.push_back(std::make_unique<T>());
            element = m_owned.back().get();
            m_isFree.emplace(element, false);
            ++m_countAll;
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
            m_isFree[element] = false;
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    /// Gives `element` back. An object that is free already, or that this pool did not hand out,
    /// is reported and left alone, so that no object is ever handed out twice.
    void Release(T* element) {
        auto it = m_isFree.find(element);
        if (it == m_isFree.end()) {
            Engine::Log::Error("Trying to release an object that does not belong to this pool.");
            return;
        }
        if (it->second) {
            Engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        it->second = true;
        m_Stack.push_back(element);
    }

    /// Objects this pool has created.
    int countAll() const { return m_countAll; }
    /// Objects handed out and not yet given back.
    int countActive() const { return m_countAll - countInactive(); }
    /// Free objects.
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

private:
    std::vector<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    int m_countAll = 0;
    std::vector<std::unique_ptr<T>> m_owned;
    std::unordered_map<const T*, bool> m_isFree;
};

}  // namespace Morvu
