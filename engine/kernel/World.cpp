#include "engine/kernel/World.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/Time.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/OwnedList.h"
#include "engine/kernel/Scene.h"

namespace Engine {

Scene* World::creationScene = nullptr;

namespace {

/// The components of one of the loop's lists in the order they joined it. Each member keeps a slot number that
/// stays its own while it is in the list; the list keeps where each slot stands. Leaving the list leaves a
/// hole, and closing the holes renumbers the slots' places in the list's own arrays: a frame that switches
/// many components off pays for one pass over these arrays, not for a write to every component behind the
/// first hole.
class LiveList {
public:
    static constexpr int kNone = -1;

    size_t size() const { return m_items.size(); }
    Component* operator[](size_t i) const { return m_items[i]; }
    int holes() const { return m_holes; }

    /// Appends `c`; its slot.
    int Add(Component* c) {
        int slot;
        if (!m_freeSlots.empty()) {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        } else {
            slot = static_cast<int>(m_places.size());
            m_places.push_back(kNone);
        }
        m_places[static_cast<size_t>(slot)] = static_cast<int>(m_items.size());
        m_items.push_back(c);
        m_slots.push_back(slot);
        return slot;
    }
    /// Takes `c` out if `slot` holds it.
    void Remove(Component* c, int slot) {
        if (slot < 0 || static_cast<size_t>(slot) >= m_places.size()) return;
        const int place = m_places[static_cast<size_t>(slot)];
        if (place < 0 || m_items[static_cast<size_t>(place)] != c) return;
        m_items[static_cast<size_t>(place)] = nullptr;
        m_places[static_cast<size_t>(slot)] = kNone;
        m_freeSlots.push_back(slot);
        ++m_holes;
        m_firstHole = std::min(m_firstHole, static_cast<size_t>(place));
    }
    /// Whether the holes are half of the list: passes skip holes, so a list closes only then.
    bool WorthClosing() const { return m_holes > 0 && 2 * static_cast<size_t>(m_holes) >= m_items.size(); }
    /// Closes the holes; what stands before the first keeps its place.
    void Close() {
        size_t to = std::min(m_firstHole, m_items.size());
        for (size_t from = to; from < m_items.size(); ++from) {
            if (m_items[from] == nullptr) continue;
            m_items[to] = m_items[from];
            m_slots[to] = m_slots[from];
            m_places[static_cast<size_t>(m_slots[to])] = static_cast<int>(to);
            ++to;
        }
        m_items.resize(to);
        m_slots.resize(to);
        m_holes = 0;
        m_firstHole = SIZE_MAX;
    }
    void Clear() {
        m_items.clear();
        m_slots.clear();
        m_places.clear();
        m_freeSlots.clear();
        m_holes = 0;
        m_firstHole = SIZE_MAX;
    }

private:
    std::vector<Component*> m_items;  // in joining order, null where one left
    std::vector<int> m_slots;         // the slot of each item
    std::vector<int> m_places;        // where each slot stands in m_items, or kNone
    std::vector<int> m_freeSlots;
    int m_holes = 0;
    size_t m_firstHole = SIZE_MAX;
};

/// Storage whose value is never destroyed: components freed while the program exits (those a static holds)
/// still leave the lists, which must outlive them.
template <typename T>
union Lasting {
    T value;
    constexpr Lasting() : value() {}
    ~Lasting() {}
};

// The live components whose classes have application hooks, in the order they went live; the broadcasts
// walk it. The others need no list: only their number is kept (Component::s_liveCount).
constinit Lasting<LiveList> g_liveStorage;
LiveList& g_live = g_liveStorage.value;
// The live components with something to do in each per-frame phase (fixed, update, late), in the order they
// went live.
constexpr int kPhases = 3;
constinit Lasting<std::array<LiveList, kPhases>> g_phaseStorage;
std::array<LiveList, kPhases>& g_phases = g_phaseStorage.value;
int g_iterating = 0;
// Components whose Start is due, in the order they were queued; a component that goes away before its
// Start empties its slot, also while the program exits.
constinit Lasting<std::vector<Component*>> g_startQueueStorage;
std::vector<Component*>& g_startQueue = g_startQueueStorage.value;
struct PendingDestroy {
    Ref<GameObject> object;
    float due;
};
std::vector<PendingDestroy> g_delayedDestroys;
std::vector<Ref<GameObject>> g_objectDestroys;
std::vector<Ref<Component>> g_componentDestroys;

}  // namespace

// Removal leaves a hole; the list closes its holes before a pass over it, never during one.
void World::CompactLive() {
    if (g_iterating > 0) return;
    if (g_live.WorthClosing()) g_live.Close();
    for (LiveList& phase : g_phases)
        if (phase.WorthClosing()) phase.Close();
}

void World::LeavePhase(Component* c, int phase) {
    g_phases[phase].Remove(c, c->m_phaseSlot[phase]);
    c->m_phaseSlot[phase] = -1;
}

template <typename F>
void World::RunPhase(int phase, F call) {
    CompactLive();
    ++g_iterating;
    LiveList& list = g_phases[phase];
    const uint8_t bit = static_cast<uint8_t>(1 << phase);
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->m_started) continue;
        call(c);
        // Still here (not disabled or destroyed by its own call) and found to have nothing to do in this phase.
        if (i < list.size() && list[i] == c && (c->m_idlePhases & bit)) LeavePhase(c, phase);
    }
    --g_iterating;
    CompactLive();
}

void World::MarkPending(GameObject* object) {
    object->m_destroyPending = true;
    for (auto& child : object->transform().children()) MarkPending(child.get());
}

// OnDisable, then OnDestroy, for a subtree about to be freed.
void World::RunTearDownHooks(GameObject* object) {
    object->m_destroyPending = true;
    object->RefreshActive();  // disables the live components and stops their routines
    for (size_t i = 0; i < object->m_components.size(); ++i) {
        Component* c = object->m_components[i].get();
        if (c->m_destroyed) continue;
        Routines::StopAll(c);
        c->m_destroyed = true;
        if (c->m_awoken) c->OnDestroy();
        Routines::StopAll(c);
    }
    auto& children = object->transform().children();
    for (size_t i = 0; i < children.size(); ++i) RunTearDownHooks(children[i].get());
}

template <typename F>
static void ForEachLive(F f) {
    World::RunPendingCompaction();
    ++g_iterating;
    for (size_t i = 0; i < g_live.size(); ++i) {
        Component* c = g_live[i];
        if (c) f(c);
    }
    --g_iterating;
    World::RunPendingCompaction();
}

void World::RunPendingCompaction() { CompactLive(); }

void World::AddLive(Component* c) {
    if (!(c->m_plainHooks & Component::kPlainApplication)) c->m_liveSlot = g_live.Add(c);
    for (int p = 0; p < kPhases; ++p) {
        if (c->m_idlePhases & (1 << p)) continue;
        c->m_phaseSlot[p] = g_phases[p].Add(c);
    }
}

void World::RemoveLive(Component* c) {
    if (c->m_liveSlot >= 0) {
        g_live.Remove(c, c->m_liveSlot);
        c->m_liveSlot = -1;
    }
    for (int p = 0; p < kPhases; ++p)
        if (c->m_phaseSlot[p] >= 0) LeavePhase(c, p);
}

namespace {
bool IsQueuedForStart(const Component* c, int index) {
    return index >= 0 && static_cast<size_t>(index) < g_startQueue.size() && g_startQueue[static_cast<size_t>(index)] == c;
}
}  // namespace

void World::QueueStart(Component* c) {
    if (IsQueuedForStart(c, c->m_startIndex)) return;
    c->m_startIndex = static_cast<int>(g_startQueue.size());
    g_startQueue.push_back(c);
}

void World::ForgetStart(Component* c) {
    if (IsQueuedForStart(c, c->m_startIndex)) g_startQueue[static_cast<size_t>(c->m_startIndex)] = nullptr;
    c->m_startIndex = -1;
}

// Starts queued by a Start run in the same pass, after those queued before them.
void World::RunPendingStarts() {
    for (size_t i = 0; i < g_startQueue.size(); ++i) {
        Component* c = g_startQueue[i];
        if (!c) continue;
        g_startQueue[i] = nullptr;
        c->m_startIndex = -1;
        if (c->m_started || !c->m_live || c->m_destroyed) continue;
        c->m_started = true;
        c->Start();
    }
    g_startQueue.clear();
}

void World::RunFixedUpdate() {
    RunPhase(0, [](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
    RunPhase(1, [](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
    RunPhase(2, [](Component* c) { c->LateUpdate(); });
}
void World::BroadcastPause(bool paused) {
    ForEachLive([&](Component* c) { c->OnApplicationPause(paused); });
}
void World::BroadcastFocus(bool focused) {
    ForEachLive([&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::BroadcastQuit() {
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

void World::QueueDestroy(GameObject* object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        g_delayedDestroys.push_back({Ref<GameObject>(object), Time::time() + delaySeconds});
        return;
    }
    if (object->m_destroyPending) return;
    MarkPending(object);
    g_objectDestroys.emplace_back(object);
}

void World::QueueDestroy(Component* component) {
    if (component->m_destroyPending || component->m_destroyed) return;
    component->m_destroyPending = true;
    g_componentDestroys.emplace_back(component);
}

void World::FlushDestroys() {
    for (size_t i = 0; i < g_delayedDestroys.size();) {
        if (!g_delayedDestroys[i].object) {
            g_delayedDestroys.erase(g_delayedDestroys.begin() + static_cast<long>(i));
        } else if (Time::time() >= g_delayedDestroys[i].due) {
            QueueDestroy(g_delayedDestroys[i].object.get(), 0.0f);
            g_delayedDestroys.erase(g_delayedDestroys.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Hooks may destroy more; keep going until nothing is pending.
    while (!g_objectDestroys.empty() || !g_componentDestroys.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(g_componentDestroys);
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(g_objectDestroys);
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(o);
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->m_destroyed) return;
    if (c->m_live) c->GoQuiet();
    Routines::StopAll(c);
    c->m_destroyed = true;
    Transform::NoteStructureChange(&c->m_gameObject->transform());
    if (c->m_awoken) c->OnDestroy();
    Routines::StopAll(c);
    GameObject* owner = c->m_gameObject;
    auto& list = owner->m_components;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            std::unique_ptr<Component> dying = std::move(list[i]);
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
}

void World::DestroyNow(GameObject* object) {
    Ref<GameObject> ref(object);
    RunTearDownHooks(object);
    if (!ref) return;  // a hook already freed it
    TakeFromOwner(object);  // frees the subtree
}

std::unique_ptr<GameObject> World::TakeFromOwner(GameObject* object) {
    if (Transform* parent = object->transform().parent()) {
        Transform::NoteStructureChange(parent);
        return TakeOwned(parent->m_children, object);
    }
    if (object->scene()) return object->scene()->Release(object);
    return nullptr;
}

int World::LiveCount() { return Component::s_liveCount; }

int World::PhaseCount(int phase) {
    if (phase < 0 || phase >= kPhases) return 0;
    return static_cast<int>(g_phases[phase].size()) - g_phases[phase].holes();
}

void World::Reset() {
    g_live.Clear();
    for (LiveList& phase : g_phases) phase.Clear();
    g_startQueue.clear();
    g_delayedDestroys.clear();
    g_objectDestroys.clear();
    g_componentDestroys.clear();
    creationScene = nullptr;
}

}  // namespace Engine
