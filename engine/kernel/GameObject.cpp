#include "engine/kernel/GameObject.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/World.h"

namespace Engine {

GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), m_transform(this), m_scene(scene) {
    Transform::NoteStructureChange(&m_transform);  // as a rename would
}

GameObject::GameObject(const GameObject& original, Scene* scene) : Object(original), m_transform(this), m_scene(scene) {
    Transform::NoteStructureChange(&m_transform);
}

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it hangs from.
    m_transform.m_children.clear();
    m_components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene()
                          : (World::creationScene ? World::creationScene : SceneManager::EnsureActiveScene());
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
    GameObject* object = owned.get();
    if (parent) {
        object->m_transform.m_parent = parent;
        parent->m_children.push_back(std::move(owned));
        Transform::NoteStructureChange(parent);
    } else {
        scene->Adopt(std::move(owned));
    }
    object->RefreshActive();
    return object;
}

bool GameObject::ParentActive() const {
    if (m_transform.m_parent) return m_transform.m_parent->m_gameObject->m_activeInHierarchy;
    return m_scene && m_scene->m_objectsActive;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // The parent's walk no longer knows it off.
    if (active && m_transform.m_parent) m_transform.m_parent->m_children.ForgetOff();
    RefreshActive();
}

void GameObject::RefreshActive() { RefreshUnder(ParentActive()); }

void GameObject::RefreshUnder(bool parentActive) {
    // Its own flags first: an object switched off itself is not active whatever its parent is.
    const bool now = ActiveUnder(parentActive);
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    if (now) {
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (c->m_destroyed) continue;
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            if (!m_activeInHierarchy) return;  // a hook deactivated us again
            if (c->m_enabled && !c->m_live && !c->m_destroyed) c->GoLive();
        }
    } else {
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (c->m_live) c->GoQuiet();
            c->StopOwnRoutines();
        }
    }
    // Each child's parent is this object: it is handed the state the child would read, read afresh for each
    // child, since a hook may switch this object while its children are walked. A child known to be off
    // itself, and settled so, would do nothing and is passed over; one found so is noted for the next walk.
    OwnedObjects& children = m_transform.m_children;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children.knownOff(i)) continue;
        GameObject* child = std::as_const(children)[i].get();
        child->RefreshUnder(m_activeInHierarchy);
        if (i < children.size() && std::as_const(children)[i].get() == child && !child->m_activeSelf &&
            !child->m_activeInHierarchy)
            children.NoteOff(i);
    }
}

void GameObject::PrefetchSwitch(int stage) const {
    if (stage <= 0) {
        // The flags, the component array, the transform (parent, children) and the scene: the name, id and
        // link token before them are not read.
        const char* flags = reinterpret_cast<const char*>(&m_activeSelf);
        PrefetchLines(flags, static_cast<size_t>(reinterpret_cast<const char*>(this + 1) - flags));
        return;
    }
    const OwnedObjects& children = m_transform.m_children;
    if (stage == 1) {
        if (!m_components.empty()) PrefetchLines(m_components.data(), m_components.size() * sizeof(m_components[0]));
        if (!children.empty()) PrefetchLines(&children[0], children.size() * sizeof(children[0]));
        return;
    }
    // What the walk reads of a component: its hooks' table, its flags and slots (the first two lines).
    if (stage == 2)
        for (const auto& c : m_components) PrefetchLines(c.get(), sizeof(Component));
    for (size_t i = 0; i < children.size(); ++i)
        if (!children.knownOff(i)) children[i]->PrefetchSwitch(stage - 2);
}

void GameObject::OnRenamed() { Transform::NoteStructureChange(&m_transform); }

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    m_transform.Touch();
    for (auto& child : m_transform.m_children) child->SetSceneRecursive(scene);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_gameObject = this;
    m_components.push_back(std::move(component));
    Transform::NoteStructureChange(&m_transform);
    if (m_activeInHierarchy) {
        c->m_awoken = true;
        c->Awake();
        if (m_activeInHierarchy && c->m_enabled && !c->m_destroyed && !c->m_live) c->GoLive();
    }
    return c;
}

std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& original, Scene* scene, CloneMap& map,
                                                  std::vector<Component*>& cloned) {
    std::unique_ptr<GameObject> copy(new GameObject(original, scene));
    copy->m_layer = original.m_layer;
    copy->m_tag = original.m_tag;
    copy->m_activeSelf = original.m_activeSelf;
    copy->m_transform.m_localPosition = original.m_transform.m_localPosition;
    copy->m_transform.m_localRotationZ = original.m_transform.m_localRotationZ;
    copy->m_transform.m_localScale = original.m_transform.m_localScale;
    copy->m_transform.Touch();
    map.Add(&original, copy.get());
    map.Add(&original.m_transform, &copy->m_transform);
    copy->m_components.reserve(original.m_components.size());
    copy->m_transform.m_children.reserve(original.m_transform.m_children.size());
    for (const auto& c : original.m_components) {
        if (c->m_destroyed) continue;
        if (!c->m_cloner) {
            Log::Error("Cannot instantiate a component of '" + original.name() + "': it cannot be copied");
            continue;
        }
        std::unique_ptr<Component> cc = c->m_cloner(*c);
        cc->m_gameObject = copy.get();
        cc->m_cloner = c->m_cloner;
        cc->m_classId = c->m_classId;
        map.Add(c.get(), cc.get());
        cloned.push_back(cc.get());
        copy->m_components.push_back(std::move(cc));
    }
    for (const auto& child : original.m_transform.m_children) {
        auto childCopy = CloneTree(*child, scene, map, cloned);
        childCopy->m_transform.m_parent = &copy->m_transform;
        copy->m_transform.m_children.push_back(std::move(childCopy));
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    return InstantiateMapped(original, parent, map);
}

namespace {
/// Objects and components in the tree under `object`, and the bytes they take, so a copy sizes its records
/// and its block once.
void CountTree(const GameObject& object, std::size_t& objects, std::size_t& components, std::size_t& bytes) {
    ++objects;
    components += object.components().size();
    bytes += Object::HeapBytes(object);
    for (const auto& c : object.components()) bytes += Object::HeapBytes(*c);
    const Transform& t = object.transform();
    // The arrays of its components and children.
    if (!object.components().empty()) bytes += Object::BlockBytes(object.components().size() * sizeof(GameObject::ComponentList::value_type));
    if (t.childCount() > 0) bytes += Object::BlockBytes(static_cast<std::size_t>(t.childCount()) * sizeof(OwnedObjects::value_type));
    for (int i = 0; i < t.childCount(); ++i) CountTree(*t.GetChild(i)->gameObject(), objects, components, bytes);
}

/// The counts of a tree, as last worked out for an original at its structure stamp. A template is copied many
/// times over without changing, so the walk is made once per template and change. The stamp only grows, also
/// across an object that takes a freed one's place, so an entry never answers for another tree.
struct TreeCounts {
    const GameObject* original = nullptr;
    uint64_t structureStamp = 0;
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t bytes = 0;
};

const TreeCounts& CountsOf(const GameObject& original) {
    constexpr std::size_t kEntries = 64;
    thread_local std::array<TreeCounts, kEntries> t_counts;
    TreeCounts& entry = t_counts[(reinterpret_cast<std::uintptr_t>(&original) >> 4) % kEntries];
    const uint64_t stamp = original.transform().structureStamp();
    if (entry.original != &original || entry.structureStamp != stamp) {
        entry = TreeCounts{&original, stamp};
        CountTree(original, entry.objects, entry.components, entry.bytes);
    }
    return entry;
}
}  // namespace

GameObject* GameObject::InstantiateMapped(const GameObject& original, Transform* parent, CloneMap& map) {
    const TreeCounts& counts = CountsOf(original);
    const std::size_t objects = counts.objects;
    const std::size_t components = counts.components;
    const std::size_t bytes = counts.bytes;
    map.Reserve(2 * objects + components);
    std::vector<Component*> cloned = SpareVectors<Component*>::Take();
    cloned.reserve(components);
    // The copies are made in the scene they will join.
    Scene* scene = parent ? parent->gameObject()->scene()
                          : (World::creationScene ? World::creationScene : SceneManager::EnsureActiveScene());
    std::unique_ptr<GameObject> copy;
    {
        // The copies' objects, components and arrays share one block: they are made, and mostly freed, together.
        ObjectBlockScope block(bytes);
        copy = CloneTree(original, scene, map, cloned);
    }
    if (!parent) copy->setName(original.name() + "(Clone)");
    for (Component* c : cloned) c->OnCloned(map);
    SpareVectors<Component*>::GiveBack(std::move(cloned));

    GameObject* object = copy.get();
    if (parent) {
        object->m_transform.m_parent = parent;
        parent->m_children.push_back(std::move(copy));
        Transform::NoteStructureChange(parent);
    } else {
        scene->Adopt(std::move(copy));
    }
    object->RefreshActive();
    return object;
}

void Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    World::QueueDestroy(object, delaySeconds);
}

void Destroy(Component* component) {
    if (!component) return;
    World::QueueDestroy(component);
}

void DestroyImmediate(GameObject* object) {
    if (!object) return;
    World::DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform& t = object->transform();
    if (t.parent()) {
        Log::Error("DontDestroyOnLoad only works for root GameObjects");
        return;
    }
    Scene* from = object->scene();
    Scene* keep = SceneManager::DontDestroyScene();
    if (from == keep || !from) return;
    std::unique_ptr<GameObject> owned = from->Release(object);
    if (!owned) return;
    object->SetSceneRecursive(keep);
    keep->Adopt(std::move(owned));
    object->RefreshActive();
}

}  // namespace Engine
