#include "engine/kernel/World.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Time.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/OwnedList.h"
#include "engine/kernel/Scene.h"

namespace Engine {

Scene* World::creationScene = nullptr;

namespace {
std::vector<Component*> g_live;
int g_holes = 0;
// The first hole of each list: what stands before it keeps its place, so compaction starts there.
size_t g_firstHole = SIZE_MAX;
// The live components with something to do in each per-frame phase (fixed, update, late), in g_live's order.
constexpr int kPhases = 3;
std::vector<Component*> g_phases[kPhases];
int g_phaseHoles[kPhases] = {};
size_t g_phaseFirstHole[kPhases] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
int g_iterating = 0;
// Components whose Start is due, in the order they were queued; a component that goes away before its
// Start empties its slot.
std::vector<Component*> g_startQueue;
struct PendingDestroy {
    Ref<GameObject> object;
    float due;
};
std::vector<PendingDestroy> g_delayedDestroys;
std::vector<Ref<GameObject>> g_objectDestroys;
std::vector<Ref<Component>> g_componentDestroys;

/// Closes the holes of `list` from `first` on, telling each component that moved its new place.
template <typename SetIndex>
void CloseHoles(std::vector<Component*>& list, size_t& first, SetIndex setIndex) {
    const size_t from = std::min(first, list.size());
    list.erase(std::remove(list.begin() + static_cast<long>(from), list.end(), nullptr), list.end());
    for (size_t i = from; i < list.size(); ++i) setIndex(list[i], static_cast<int>(i));
    first = SIZE_MAX;
}

/// Whether a list with `holes` of its `size` slots empty is closed up before the next pass over it. Passes skip
/// the holes, so a list closes only once they are half of it: closing moves and renumbers every component after
/// the first hole, and a frame that switches many components off would otherwise pay that walk over the whole
/// list every time, for a few holes.
bool WorthClosing(int holes, size_t size) { return holes > 0 && 2 * static_cast<size_t>(holes) >= size; }

}  // namespace

// Removal leaves a hole; the list closes its holes before a pass over it, never during one.
void World::CompactLive() {
    if (g_iterating > 0) return;
    if (WorthClosing(g_holes, g_live.size())) {
        CloseHoles(g_live, g_firstHole, [](Component* c, int i) { c->m_liveIndex = i; });
        g_holes = 0;
    }
    for (int p = 0; p < kPhases; ++p) {
        if (!WorthClosing(g_phaseHoles[p], g_phases[p].size())) continue;
        CloseHoles(g_phases[p], g_phaseFirstHole[p], [p](Component* c, int i) { c->m_phaseIndex[p] = i; });
        g_phaseHoles[p] = 0;
    }
}

void World::LeavePhase(Component* c, int phase) {
    const int i = c->m_phaseIndex[phase];
    std::vector<Component*>& list = g_phases[phase];
    if (i >= 0 && i < static_cast<int>(list.size()) && list[i] == c) {
        list[i] = nullptr;
        ++g_phaseHoles[phase];
        g_phaseFirstHole[phase] = std::min(g_phaseFirstHole[phase], static_cast<size_t>(i));
    }
    c->m_phaseIndex[phase] = -1;
}

template <typename F>
void World::RunPhase(int phase, F call) {
    CompactLive();
    ++g_iterating;
    std::vector<Component*>& list = g_phases[phase];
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
    c->m_liveIndex = static_cast<int>(g_live.size());
    g_live.push_back(c);
    for (int p = 0; p < kPhases; ++p) {
        if (c->m_idlePhases & (1 << p)) continue;
        c->m_phaseIndex[p] = static_cast<int>(g_phases[p].size());
        g_phases[p].push_back(c);
    }
}

void World::RemoveLive(Component* c) {
    int i = c->m_liveIndex;
    if (i >= 0 && i < static_cast<int>(g_live.size()) && g_live[i] == c) {
        g_live[i] = nullptr;
        ++g_holes;
        g_firstHole = std::min(g_firstHole, static_cast<size_t>(i));
    }
    c->m_liveIndex = -1;
    for (int p = 0; p < kPhases; ++p) LeavePhase(c, p);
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
    if (c->m_live) {
        c->SetLive(false);
        c->OnDisable();
    }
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

int World::LiveCount() {
    int n = 0;
    for (Component* c : g_live) n += c != nullptr;
    return n;
}

int World::PhaseCount(int phase) {
    if (phase < 0 || phase >= kPhases) return 0;
    int n = 0;
    for (Component* c : g_phases[phase]) n += c != nullptr;
    return n;
}

void World::Reset() {
    g_live.clear();
    g_holes = 0;
    g_firstHole = SIZE_MAX;
    for (int p = 0; p < kPhases; ++p) {
        g_phases[p].clear();
        g_phaseHoles[p] = 0;
        g_phaseFirstHole[p] = SIZE_MAX;
    }
    g_startQueue.clear();
    g_delayedDestroys.clear();
    g_objectDestroys.clear();
    g_componentDestroys.clear();
    creationScene = nullptr;
}

}  // namespace Engine
