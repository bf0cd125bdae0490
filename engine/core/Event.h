/*
 * Calls handlers in the order they were added and lets the list change while it is being walked.
 * Add hands out an id that Remove takes back; during a raise, removal only zeroes the id, and the
 * entry is erased when the outermost raise ends. Subscription ties one such id to a scope.
 */
#pragma once
// Static multicast events. Listeners may be added or removed while the event is being raised:
// a listener removed during a raise is not called afterwards, one added during a raise waits for the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

using ListenerId = uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId Add(Handler handler) {
        // Ids start at 1, which leaves 0 free to mark a removed entry.
        ListenerId id = ++m_nextId;
        m_listeners.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void Remove(ListenerId id) {
        for (auto& l : m_listeners)
            if (l.id == id) l.id = 0;
        // Erasing during a raise would shift entries under Invoke's index, so it is left to the
        // outermost Invoke.
        if (m_raising == 0) Compact();
    }
    void Clear() {
        for (auto& l : m_listeners) l.id = 0;
        if (m_raising == 0) m_listeners.clear();
    }
    bool HasListeners() const {
        for (const auto& l : m_listeners)
            if (l.id != 0) return true;
        return false;
    }
    int ListenerCount() const {
        int n = 0;
        for (const auto& l : m_listeners) n += l.id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++m_raising;
        // Fixed before the loop, so entries appended by a handler are not reached in this pass.
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_listeners[i].id == 0) continue;
            // Add may reallocate the vector during the call, so the handler runs through this copy
            // and not through the entry.
            std::shared_ptr<Handler> handler = m_listeners[i].handler;  // kept alive: the handler may remove itself
            (*handler)(args...);
        }
        if (--m_raising == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Listener {
        ListenerId id;
        std::shared_ptr<Handler> handler;
    };
    void Compact() {
        std::erase_if(m_listeners, [](const Listener& l) { return l.id == 0; });
    }
    std::vector<Listener> m_listeners;
    ListenerId m_nextId = 0;
    int m_raising = 0;
};

/// Removes its listener when it goes out of scope.
class Subscription {
public:
    Subscription() = default;
    template <typename... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler) {
        ListenerId id = event.Add(std::move(handler));
        // Holds the event by reference, so the event must outlive an active subscription.
        m_remove = [&event, id] { event.Remove(id); };
    }
    // A moved-from std::function may still hold its target, so it is emptied to leave the removal
    // to one object.
    Subscription(Subscription&& o) noexcept : m_remove(std::move(o.m_remove)) { o.m_remove = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_remove = std::move(o.m_remove);
            o.m_remove = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (m_remove) m_remove();
        m_remove = nullptr;
    }
    bool IsActive() const { return static_cast<bool>(m_remove); }

private:
    std::function<void()> m_remove;
};

}  // namespace Engine
