#pragma once
// A scene object: a transform in the tree, an active flag, a layer and its components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/kernel/Object.h"
#include "engine/kernel/Transform.h"

namespace Engine {

class Component;
class Scene;
class GameObject;
void DontDestroyOnLoad(GameObject* object);

class GameObject : public Object {
public:
    /// A new object at the root of the scene being built or the active scene, or under `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// A copy of `original` and its children under `parent` (its local placement kept).
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Instantiates the object that carries `component` and returns the copy's matching component.
    template <typename T>
    static T* Instantiate(const T& component, Transform* parent = nullptr);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    int layer() const { return m_layer; }
    void setLayer(int layer) {
        if (m_layer == layer) return;
        m_layer = layer;
        ++s_layerChanges;
    }
    /// Grows whenever some object's layer changes.
    static uint64_t layerChanges() { return s_layerChanges; }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    using ComponentList = std::vector<std::unique_ptr<Component>, ObjectAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return m_components; }
    bool isDestroyPending() const { return m_destroyPending; }

    /// A hint for a switch of this object on or off a few steps from now: fetches ahead, in stages a step
    /// apart, what the switch's walk reads, so that its cache misses overlap instead of coming one by one.
    /// Stage 0 fetches the object's own lines; every later stage reads only what the stage before fetched:
    /// stage 1 its component and child arrays, stage 2 its components' first lines and its children's own
    /// lines, and so on down the tree (a child is at stage - 2). Changes nothing; the object must be alive for
    /// every stage past 0.
    void PrefetchSwitch(int stage) const;

protected:
    void OnRenamed() override;

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class World;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject* object);
    GameObject(std::string name, Scene* scene);
    /// A bare copy of `original`'s name (with a fresh id) in `scene`, as instantiating starts one.
    GameObject(const GameObject& original, Scene* scene);
    Component* Attach(std::unique_ptr<Component> component);
    /// Recomputes activeInHierarchy for this subtree and runs the enable, disable and awake hooks.
    void RefreshActive();
    /// The same under a parent whose activeInHierarchy is `parentActive`.
    void RefreshUnder(bool parentActive);
    bool ParentActive() const;
    /// Whether it belongs active in the hierarchy under a parent that is active or not.
    bool ActiveUnder(bool parentActive) const { return m_activeSelf && !m_staging && !m_destroyPending && parentActive; }
    void SetSceneRecursive(Scene* scene);
    static std::unique_ptr<GameObject> CloneTree(const GameObject& original, Scene* scene, class CloneMap& map,
                                                 std::vector<Component*>& cloned);
    static GameObject* InstantiateMapped(const GameObject& original, Transform* parent, class CloneMap& map);

    // What switching an object on or off reads first (its flags, its components, its parent) stands together
    // at the front, so a pool's switch touches as few of its cache lines as it can.
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyPending = false;
    bool m_staging = false;  // being instantiated: stays inactive until attached
    int m_layer = 0;
    ComponentList m_components;
    Transform m_transform;
    Scene* m_scene = nullptr;
    std::string m_tag;
    inline static uint64_t s_layerChanges = 0;
};

/// A hint that the `bytes` bytes from `begin` will be read soon: their cache lines are fetched ahead. Loads
/// nothing, so any address will do.
inline void PrefetchLines(const void* begin, std::size_t bytes) {
    constexpr std::uintptr_t kLine = 64;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) & ~(kLine - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(begin) + (bytes > 0 ? bytes - 1 : 0);
    for (std::uintptr_t line = first; line <= last; line += kLine) __builtin_prefetch(reinterpret_cast<const void*>(line));
}

/// Destroys at the end of the frame (after `delaySeconds` of game time when given).
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
/// Destroys now; for tear-down paths that cannot wait for the frame's end.
void DestroyImmediate(GameObject* object);
/// Keeps a root object alive when its scene is unloaded.
void DontDestroyOnLoad(GameObject* object);

}  // namespace Engine

#include "engine/kernel/Component.h"

namespace Engine {

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->m_classId = ComponentTypes::IdOf<T>();
    component->m_idlePhases = Component::IdlePhasesOf<T>();
    component->m_plainHooks = Component::PlainHooksOf<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
        component->m_cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T*>(Attach(std::move(component)));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components)
        if (!c->m_destroyed)
            if (auto* t = c->template As<T>()) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_components)
        if (!c->m_destroyed)
            if (auto* t = c->template As<T>()) out.push_back(t);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (const auto& child : m_transform.children())
        if (T* c = child->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    GetComponents<T>(out);
    for (const auto& child : m_transform.children()) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::Instantiate(const T& component, Transform* parent) {
    CloneMap map;
    if (!InstantiateMapped(*component.gameObject(), parent, map)) return nullptr;
    return map.Remap(const_cast<T*>(&component));
}

}  // namespace Engine
