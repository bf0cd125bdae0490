#pragma once
// Base of every behaviour attached to a scene object, with the frame hooks the loop calls.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <unordered_map>
#include <vector>

#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/SpareVectors.h"

namespace Engine {

class GameObject;
class Transform;
class Component;

/// Maps the objects and components of an instantiated template onto their copies.
class CloneMap {
public:
    /// The copy of `original`, or `original` itself when it lies outside the instantiated tree.
    template <typename T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            Component* base = const_cast<Component*>(static_cast<const Component*>(original));
            return static_cast<T*>(static_cast<Component*>(Find(base, base)));
        } else if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject> ||
                             std::is_same_v<std::remove_cv_t<T>, Transform>) {
            return static_cast<T*>(Find(original, original));
        } else if constexpr (std::is_polymorphic_v<T>) {
            // An interface of a component: remap the component and look the interface up on the copy.
            auto* base = dynamic_cast<const Component*>(original);
            if (!base) return original;
            auto* copy = static_cast<Component*>(Find(base, nullptr));
            return copy ? dynamic_cast<T*>(copy) : original;
        } else {
            return static_cast<T*>(Find(original, original));
        }
    }
    template <typename T>
    Ref<T> Remap(const Ref<T>& original) const { return Ref<T>(Remap(original.get())); }

    // A map lives for one copy: its array is kept for the next.
    CloneMap() : m_pairs(SpareVectors<Pair>::Take()) {}
    ~CloneMap() { SpareVectors<Pair>::GiveBack(std::move(m_pairs)); }
    CloneMap(const CloneMap&) = delete;
    CloneMap& operator=(const CloneMap&) = delete;

    /// Room for `count` more records, so copying a tree of known size grows the array once.
    void Reserve(std::size_t count) {
        const std::size_t needed = m_pairs.size() + count;
        if (needed > m_pairs.capacity()) m_pairs.reserve(std::max(needed, 2 * m_pairs.capacity()));
    }
    /// Records the copy of `original` (a later record of the same original wins).
    void Add(const void* original, const void* copy) {
        m_pairs.push_back({original, copy});
        m_sorted = false;
    }

private:
    using Pair = std::pair<const void*, const void*>;
    // A view's tree holds a few dozen records, looked up a few times each: a scan from the latest record
    // costs less than ordering them. Larger maps are sorted by original on the first look-up.
    void* Find(const void* original, const void* fallback) const {
        if (m_pairs.size() <= kScanLimit) {
            for (std::size_t i = m_pairs.size(); i-- > 0;)
                if (m_pairs[i].first == original) return const_cast<void*>(m_pairs[i].second);
            return const_cast<void*>(fallback);
        }
        if (!m_sorted) {
            std::stable_sort(m_pairs.begin(), m_pairs.end(),
                             [](const Pair& a, const Pair& b) { return std::less<const void*>{}(a.first, b.first); });
            m_sorted = true;
        }
        auto it = std::upper_bound(m_pairs.begin(), m_pairs.end(), original,
                                   [](const void* key, const Pair& p) { return std::less<const void*>{}(key, p.first); });
        if (it == m_pairs.begin() || (it - 1)->first != original) return const_cast<void*>(fallback);
        return const_cast<void*>((it - 1)->second);
    }
    static constexpr std::size_t kScanLimit = 64;
    mutable std::vector<Pair> m_pairs;
    mutable bool m_sorted = true;
};

/// Numbers for component classes and for the types components are looked up by, and the answers of
/// "is a component of class C a T?" worked out once per pair, so look-ups on hot paths skip dynamic_cast.
class ComponentTypes {
public:
    template <typename T>
    static int IdOf() {
        static const int id = ++s_lastId;
        return id;
    }
    /// The T inside a component of class `classId` (its dynamic type), or null.
    template <typename T>
    static T* Cast(Component* c, int classId);

private:
    // The offset of the T inside the component, or one of these.
    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kNotA = INT32_MIN + 1;
    inline static int s_lastId = 0;
    inline static std::vector<std::vector<int32_t>> s_offsets;  // [looked-up type][component class]
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// This component as a T (a class it derives from or an interface it implements), or null.
    template <typename T>
    T* As() {
        return ComponentTypes::Cast<T>(this, m_classId);
    }
    template <typename T>
    const T* As() const {
        return ComponentTypes::Cast<T>(const_cast<Component*>(this), m_classId);
    }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    RoutineHandle StartRoutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
    void StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }
    void StopAllRoutines() { Routines::StopAll(this); }

protected:
    // The frame hooks, in the order the loop calls them.
    virtual void Awake() {}
    // A class without its own OnEnable or OnDisable lands here once and is not called for it again (an
    // override calls its own base class's hook, never these).
    virtual void OnEnable() { m_plainHooks |= kPlainEnable; }
    virtual void Start() {}
    // A class without its own FixedUpdate, Update or LateUpdate lands here once and is not called for it again.
    virtual void FixedUpdate() { m_idlePhases |= kFixedPhase; }
    virtual void Update() { m_idlePhases |= kUpdatePhase; }
    virtual void LateUpdate() { m_idlePhases |= kLatePhase; }
    virtual void OnDisable() { m_plainHooks |= kPlainDisable; }
    virtual void OnDestroy() {}
    // Application events: minimise and restore, focus, closing the window.
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    /// After a template was instantiated: point links into the template at the copies.
    virtual void OnCloned(const CloneMap& map) {}

private:
    friend class GameObject;
    friend class World;
    void SetLive(bool live);
    void RunOnEnable() {
        if (!(m_plainHooks & kPlainEnable)) OnEnable();
    }
    void RunOnDisable() {
        if (!(m_plainHooks & kPlainDisable)) OnDisable();
    }

    GameObject* m_gameObject = nullptr;
    int m_classId = 0;  // the component's own class, set where it is made; 0: not known
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;          // in the loop's list (enabled in an active object)
    bool m_destroyPending = false;
    bool m_destroyed = false;
    int m_liveSlot = -1;  // its slot in the loop's list of live components
    // The loop's lists of FixedUpdate, Update and LateUpdate: its slot in each, and the phases it has nothing
    // to do in.
    static constexpr uint8_t kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4;
    int m_phaseSlot[3] = {-1, -1, -1};
    uint8_t m_idlePhases = 0;
    // The hooks its class leaves as they are.
    static constexpr uint8_t kPlainEnable = 1, kPlainDisable = 2;
    uint8_t m_plainHooks = 0;
    int m_routineCount = 0;
    std::function<std::unique_ptr<Component>(const Component&)> m_cloner;

public:
    // For the engine's own loop; the game does not call these.
    void CallAwake() { Awake(); }
    void CallStart() { Start(); }
    void CallUpdate() { Update(); }
    void CallLateUpdate() { LateUpdate(); }
    void CallFixedUpdate() { FixedUpdate(); }
    void CallApplicationPause(bool p) { OnApplicationPause(p); }
    void CallApplicationFocus(bool f) { OnApplicationFocus(f); }
    void CallApplicationQuit() { OnApplicationQuit(); }
    int routineCount() const { return m_routineCount; }
    void AdjustRoutineCount(int delta) { m_routineCount += delta; }
};

}  // namespace Engine

#include "engine/kernel/GameObject.h"

namespace Engine {
template <typename T>
T* ComponentTypes::Cast(Component* c, int classId) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (classId <= 0) return dynamic_cast<T*>(c);
        const auto target = static_cast<size_t>(IdOf<std::remove_cv_t<T>>());
        if (s_offsets.size() <= target) s_offsets.resize(target + 1);
        std::vector<int32_t>& row = s_offsets[target];
        if (row.size() <= static_cast<size_t>(classId)) row.resize(static_cast<size_t>(classId) + 1, kUnknown);
        int32_t& offset = row[static_cast<size_t>(classId)];
        if (offset == kUnknown) {
            // Every component of a class holds its T at the same place, so one dynamic_cast answers for all.
            T* t = dynamic_cast<T*>(c);
            offset = t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c))
                       : kNotA;
        }
        if (offset == kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

template <typename T>
T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <typename T>
T* Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
}  // namespace Engine
