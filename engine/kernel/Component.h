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

    // A map lives for one copy: its table is kept for the next, which reads what is left in it as empty.
    CloneMap() : m_slots(SpareTables::Take()), m_epoch(NextEpoch()) {}
    ~CloneMap() { SpareTables::GiveBackAsItIs(std::move(m_slots)); }
    CloneMap(const CloneMap&) = delete;
    CloneMap& operator=(const CloneMap&) = delete;

    /// Room for `count` more records, so copying a tree of known size sizes the table once.
    void Reserve(std::size_t count) {
        if (2 * (m_count + count) > Capacity()) Rehash(2 * (m_count + count));
    }
    /// Records the copy of `original` (a later record of the same original wins).
    void Add(const void* original, const void* copy) {
        if (2 * (m_count + 1) > Capacity()) Rehash(2 * (m_count + 1));
        Slot& slot = SlotOf(original);
        if (slot.epoch != m_epoch) ++m_count;
        slot = {original, copy, m_epoch};
    }

private:
    // A slot holds a record of this map only when it carries the map's epoch: every map takes a new one,
    // so a table handed on is ready without being wiped.
    struct Slot {
        const void* original;
        const void* copy;
        uint64_t epoch;
    };
    static constexpr std::size_t kFirstSize = 64;
    static constexpr std::size_t kSpareTables = 4;
    static constexpr std::size_t kLargestSpareTable = 4096;
    using SpareTables = SpareVectors<Slot, kSpareTables, kLargestSpareTable>;

    // An open table, at most half full, keyed by the original's address: a view's tree of a few dozen
    // records is looked up a few times per record, so a look-up must cost next to nothing. The map uses the
    // first `m_mask + 1` slots of its table, so a small copy stays in a small part of a table a large one grew.
    std::size_t Capacity() const { return m_mask == 0 ? 0 : m_mask + 1; }
    std::size_t IndexOf(const void* original) const {
        const auto hash = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(original)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(hash >> 32) & m_mask;
    }
    /// The slot holding `original`, or the free slot where it would go; the table has a free slot.
    Slot& SlotOf(const void* original) {
        for (std::size_t i = IndexOf(original);; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.epoch != m_epoch || slot.original == original) return slot;
        }
    }
    void* Find(const void* original, const void* fallback) const {
        if (m_count == 0) return const_cast<void*>(fallback);
        for (std::size_t i = IndexOf(original);; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.epoch != m_epoch) return const_cast<void*>(fallback);
            if (slot.original == original) return const_cast<void*>(slot.copy);
        }
    }
    void Rehash(std::size_t atLeast) {
        std::size_t size = kFirstSize;
        while (size < atLeast) size *= 2;
        std::vector<Slot> records;
        if (m_count > 0) {
            records.reserve(m_count);
            for (std::size_t i = 0; i <= m_mask; ++i)
                if (m_slots[i].epoch == m_epoch) records.push_back(m_slots[i]);
            m_epoch = NextEpoch();  // the old records go stale all at once
            m_count = 0;
        }
        if (m_slots.size() < size) m_slots.resize(size, Slot{nullptr, nullptr, 0});
        m_mask = size - 1;
        for (const Slot& record : records) Add(record.original, record.copy);
    }

    static uint64_t NextEpoch() {
        thread_local uint64_t epoch = 0;
        return ++epoch;  // never 0, the epoch of a slot never used
    }
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
    uint64_t m_epoch;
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
    // A class without its own OnEnable or OnDisable is known as such where the component is made, and the
    // loop never calls these for it; one it cannot tell lands here once and is not called for it again (an
    // override calls its own base class's hook, never these).
    virtual void OnEnable() { m_plainHooks |= kPlainEnable; }
    virtual void Start() {}
    // A class without its own FixedUpdate, Update or LateUpdate never joins that phase's list, or, where that
    // could not be told when the component was made, lands here once and is not called for it again.
    virtual void FixedUpdate() { m_idlePhases |= kFixedPhase; }
    virtual void Update() { m_idlePhases |= kUpdatePhase; }
    virtual void LateUpdate() { m_idlePhases |= kLatePhase; }
    virtual void OnDisable() { m_plainHooks |= kPlainDisable; }
    virtual void OnDestroy() {}
    // Application events: minimise and restore, focus, closing the window. They reach the live components
    // of the classes that have any of them, in the order those went live.
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    /// After a template was instantiated: point links into the template at the copies.
    virtual void OnCloned(const CloneMap& map) {}

private:
    friend class GameObject;
    friend class World;
    /// Marks the component live or not, and enters or leaves the loop's lists it belongs in.
    void SetLive(bool live) {
        if (live == m_live) return;
        m_live = live;
        s_liveCount += live ? 1 : -1;
        if (live ? Listed() : InLists()) Relist(live);
    }
    void Relist(bool live);
    void RunOnEnable() {
        if (!(m_plainHooks & kPlainEnable)) OnEnable();
    }
    void RunOnDisable() {
        if (!(m_plainHooks & kPlainDisable)) OnDisable();
    }
    /// Enabled in an active object: into the loop, its OnEnable, and its Start queued when it has not started. A
    /// class with no Start of its own and nothing to do in any phase has nothing that waits for its start: it
    /// counts as started at once (a pooled effect's systems, switched on by the hundred in one frame).
    void GoLive() {
        SetLive(true);
        RunOnEnable();
        if (!m_started) {
            if ((m_plainHooks & kPlainStart) && m_idlePhases == kAllPhases) {
                m_started = true;
            } else {
                QueueOwnStart();
            }
        }
    }
    /// Out of the loop, then its OnDisable.
    void GoQuiet() {
        SetLive(false);
        RunOnDisable();
    }
    void QueueOwnStart();
    void StopOwnRoutines() {
        if (m_routineCount > 0) Routines::StopAll(this);
    }
    /// Whether the component must stand in any of the loop's lists while live: it has its own per-frame hook
    /// or its class has application hooks.
    bool Listed() const { return m_idlePhases != kAllPhases || !(m_plainHooks & kPlainApplication); }
    bool InLists() const { return m_liveSlot >= 0 || m_phaseSlot[0] >= 0 || m_phaseSlot[1] >= 0 || m_phaseSlot[2] >= 0; }
    inline static int s_liveCount = 0;  // the live components

    /// Which of the hooks the loop calls per switch and per frame class T leaves as Component has them, told
    /// from T's own declarations: naming a hook through T finds Component's only when no class between them
    /// declares it, and an override it cannot name from here (protected or private) counts as its own.
    template <typename T>
    static constexpr uint8_t IdlePhasesOf() {
        uint8_t idle = 0;
        if constexpr (requires { &T::FixedUpdate; })
            if (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) idle |= kFixedPhase;
        if constexpr (requires { &T::Update; })
            if (std::is_same_v<decltype(&T::Update), void (Component::*)()>) idle |= kUpdatePhase;
        if constexpr (requires { &T::LateUpdate; })
            if (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) idle |= kLatePhase;
        return idle;
    }
    template <typename T>
    static constexpr uint8_t PlainHooksOf() {
        uint8_t plain = 0;
        if constexpr (requires { &T::OnEnable; })
            if (std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) plain |= kPlainEnable;
        if constexpr (requires { &T::OnDisable; })
            if (std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) plain |= kPlainDisable;
        bool pause = false, focus = false, quit = false;
        if constexpr (requires { &T::OnApplicationPause; })
            pause = std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;
        if constexpr (requires { &T::OnApplicationFocus; })
            focus = std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>;
        if constexpr (requires { &T::OnApplicationQuit; })
            quit = std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>;
        if (pause && focus && quit) plain |= kPlainApplication;
        if constexpr (requires { &T::Start; })
            if (std::is_same_v<decltype(&T::Start), void (Component::*)()>) plain |= kPlainStart;
        return plain;
    }

    // What a switch on or off and a look-up read stand together in the first 16 bytes after the base, which
    // never straddle a cache line (objects are 16-byte aligned).
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;          // enabled in an active object, and counted as such by the loop
    bool m_destroyPending = false;
    bool m_destroyed = false;
    // The phases (FixedUpdate, Update, LateUpdate) it has nothing to do in.
    static constexpr uint8_t kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4, kAllPhases = 7;
    uint8_t m_idlePhases = 0;
    // The hooks its class leaves as they are (the application hooks counting as one).
    static constexpr uint8_t kPlainEnable = 1, kPlainDisable = 2, kPlainApplication = 4, kPlainStart = 8;
    uint8_t m_plainHooks = 0;
    int m_routineCount = 0;
    int m_classId = 0;  // the component's own class, set where it is made; 0: not known
    GameObject* m_gameObject = nullptr;
    int m_liveSlot = -1;  // its slot in the loop's list of live components with application hooks
    int m_startIndex = -1;  // place in the loop's queue of pending starts, or -1
    int m_phaseSlot[3] = {-1, -1, -1};  // its slot in the loop's list of each phase
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner m_cloner = nullptr;  // makes a copy of a component of the class; null for a class that cannot be copied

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
