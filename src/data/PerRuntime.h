#pragma once
// A lazily created object that lives until the runtime shuts down, so that the next runtime starts
// from nothing (what a new process would see).
#include <memory>
#include <utility>

#include "engine/kernel/Runtime.h"

namespace Morvu {

template <typename T>
class PerRuntime {
public:
    T* get() const { return m_value.get(); }
    explicit operator bool() const { return static_cast<bool>(m_value); }
    T* operator->() const { return m_value.get(); }

    void reset(std::unique_ptr<T> value = nullptr) {
        m_value = std::move(value);
        if (m_value && !m_registered) {
            m_registered = true;
            Engine::Runtime::ShutdownEvent().Add([this] { m_value.reset(); });
        }
    }

private:
    std::unique_ptr<T> m_value;
    bool m_registered = false;
};

}  // namespace Morvu
