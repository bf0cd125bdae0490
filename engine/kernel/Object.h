#pragma once
// Base of scene objects and components: a name, an id and a liveness token that weak links read.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object& other);             // a copy gets a fresh id and token
    Object& operator=(const Object& other);  // keeps this object's id and token

    const std::string& name() const { return m_name; }
    void setName(std::string name) {
        m_name = std::move(name);
        OnRenamed();
    }
    uint64_t GetInstanceID() const { return m_id; }
    /// False once the object has been destroyed (a Destroy takes effect at the end of the frame).
    bool IsAlive() const { return *m_alive; }

    const std::shared_ptr<bool>& LifeToken() const { return m_alive; }

protected:
    void MarkDead() { *m_alive = false; }
    /// Called after every change of the name.
    virtual void OnRenamed() {}

private:
    std::string m_name;
    uint64_t m_id;
    std::shared_ptr<bool> m_alive;
};

/// A non-owning link to an engine object that reads null once the object is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* object) : m_ptr(object), m_alive(object ? object->LifeToken() : nullptr) {}  // NOLINT
    template <typename U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

    T* get() const { return (m_alive && *m_alive) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { m_ptr = nullptr; m_alive.reset(); }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<bool> m_alive;
};

}  // namespace Engine
