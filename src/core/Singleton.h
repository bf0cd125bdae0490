#pragma once
// Base of the scene-placed components of which exactly one may exist.
#include "engine/core/Log.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/GameObject.h"

namespace Morvu {

template <typename T>
class Singleton : public Engine::Component {
public:
    /// The one live instance, or null.
    static T* Instance() { return s_instance.get(); }
    static bool instanceExists() { return s_instance.get() != nullptr; }

protected:
    /// A second instance logs "Singleton Duplicate" and removes its object; the first one stays.
    /// Subclasses call this first and do nothing more when `isDuplicate()` is true.
    void Awake() override {
        if (instanceExists()) {
            m_isDuplicate = true;
            Engine::Log::Error("Singleton Duplicate");
            Engine::Destroy(gameObject());
            return;
        }
        s_instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (s_instance.get() == this) s_instance.reset();
    }
    /// True for an instance that found another one in place and is removing itself.
    bool isDuplicate() const { return m_isDuplicate; }

private:
    static inline Engine::Ref<T> s_instance;
    bool m_isDuplicate = false;
};

}  // namespace Morvu
