/*
 * Keeps the list of live scenes and carries each one from request to teardown. An asynchronous
 * load puts an empty scene in the list at once and queues it; CompletePendingLoads later runs its
 * builder, wakes its objects and announces it. An unload marks the scene and queues it, and
 * CompletePendingUnloads destroys its roots, drops it from the list and picks another active scene
 * if needed. The frame loop has to call both for queued work to finish, while LoadSceneImmediate
 * does the whole load inside the call.
 */
#include "engine/kernel/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/OwnedList.h"
#include "engine/kernel/World.h"

namespace Engine {

Event<Scene*, Scene*> SceneManager::s_activeSceneChanged;
Event<Scene*> SceneManager::s_sceneLoaded;
Event<const std::string&> SceneManager::s_sceneUnloaded;

namespace {
std::map<std::string, SceneManager::Builder>& Registry() {
    static std::map<std::string, SceneManager::Builder> registry;
    return registry;
}
// Held by pointer so that a Scene keeps its address while the list grows; the queues and g_active
// refer to scenes by raw pointer.
std::vector<std::unique_ptr<Scene>> g_scenes;  // loaded and loading, in load order
std::unique_ptr<Scene> g_keepAlive;
Scene* g_active = nullptr;
struct PendingLoad {
    Scene* scene;
    std::shared_ptr<AsyncOperation> op;
};
std::vector<PendingLoad> g_pendingLoads;
struct PendingUnload {
    Scene* scene;
    std::shared_ptr<AsyncOperation> op;
};
std::vector<PendingUnload> g_pendingUnloads;
}  // namespace

Scene::~Scene() {
    // Free children before parents' components see them go.
    while (!m_roots.empty()) m_roots.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots) out.push_back(r.get());
    return out;
}

// Skips objects already marked for destruction, so a replacement of the same name is found while
// the old one still waits to go.
GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : m_roots)
        if (r->name() == name && !r->isDestroyPending()) return r.get();
    return nullptr;
}

// Leaves the object's own scene pointer alone; Transform::SetParent sets it before handing the
// object over.
void Scene::Adopt(std::unique_ptr<GameObject> root) {
    root->m_transform.m_parent = nullptr;
    m_roots.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* root) {
    return TakeOwned(m_roots, root);
}

// A second registration under the same name replaces the first builder, also for loads already
// queued, since the builder is looked up when the scene is built.
void SceneManager::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }
void SceneManager::ClearRegistry() { Registry().clear(); }

namespace {
void Build(Scene* scene, const SceneManager::Builder& builder) {
    // Saved and put back so that a builder which loads another scene immediately goes on creating
    // its objects in its own scene.
    Scene* previous = World::creationScene;
    World::creationScene = scene;
    builder(*scene);
    World::creationScene = previous;
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    // Listed before it is built, so IsSceneLoading is true and sceneCount includes it from now on.
    g_scenes.push_back(std::make_unique<Scene>(name));
    g_pendingLoads.push_back({g_scenes.back().get(), op});
    return op;
}

void SceneManager::FinishLoad(Scene* scene) {
    auto it = Registry().find(scene->name());
    // If the registry was cleared after the request, the scene stays empty but is still activated
    // and announced.
    if (it != Registry().end()) Build(scene, it->second);
}

// Wakes a built scene. The first scene becomes the active one before its objects wake, and what they
// create while waking belongs to their own scene.
void SceneManager::Activate(Scene* scene) {
    // Set before SetActiveScene, which refuses a scene that isn't loaded.
    scene->m_loaded = true;
    scene->m_objectsActive = true;
    if (!g_active) SetActiveScene(scene);
    Scene* previous = World::creationScene;
    World::creationScene = scene;
    // Goes by index and reads the size again on each pass, so roots added by waking objects are
    // reached too.
    for (size_t i = 0; i < scene->m_roots.size(); ++i) scene->m_roots[i]->RefreshActive();
    World::creationScene = previous;
}

Scene* SceneManager::LoadSceneImmediate(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    g_scenes.push_back(std::make_unique<Scene>(name));
    // Taken before the build, because a builder that loads another scene changes what back()
    // returns.
    Scene* scene = g_scenes.back().get();
    FinishLoad(scene);
    Activate(scene);
    s_sceneLoaded.Invoke(scene);
    return scene;
}

void SceneManager::CompletePendingLoads() {
    std::vector<PendingLoad> loads;
    // Loads requested by a builder or listener land in the emptied queue and wait for the next
    // call.
    loads.swap(g_pendingLoads);
    for (auto& load : loads) {
        Scene* scene = load.scene;
        FinishLoad(scene);
        Activate(scene);
        load.op->isDone = true;
        load.op->progress = 1.0f;
        s_sceneLoaded.Invoke(scene);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    for (auto& s : g_scenes)
        if (s->name() == name && s->m_loaded && !s->m_unloadRequested) return UnloadSceneAsync(s.get());
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->m_loaded || scene->m_unloadRequested) return nullptr;
    // Hides the scene from GetSceneByName at once and turns down a second request, though isLoaded
    // stays true until the teardown. With two loaded scenes of one name, a second unload by name
    // therefore takes the other one.
    scene->m_unloadRequested = true;
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = scene->name();
    g_pendingUnloads.push_back({scene, op});
    return op;
}

void SceneManager::CompletePendingUnloads() {
    // Repeats until the queue stays empty: if a listener told of one unload requests another, that
    // one is finished in this same call.
    while (!g_pendingUnloads.empty()) {
        std::vector<PendingUnload> unloads;
        unloads.swap(g_pendingUnloads);
        for (auto& u : unloads) {
            Scene* scene = u.scene;
            std::string name = scene->name();
            while (!scene->m_roots.empty()) World::DestroyNow(scene->m_roots.back().get());
            scene->m_loaded = false;
            auto it = std::find_if(g_scenes.begin(), g_scenes.end(), [&](auto& s) { return s.get() == scene; });
            // Keeps the Scene object alive until this pass ends, after the listeners have run,
            // though the list no longer holds it.
            std::unique_ptr<Scene> dying;
            if (it != g_scenes.end()) {
                dying = std::move(*it);
                g_scenes.erase(it);
            }
            u.op->isDone = true;
            u.op->progress = 1.0f;
            if (g_active == scene) {
                // Cleared first, so listeners get null as the previous scene rather than the one
                // being torn down.
                g_active = nullptr;
                Scene* next = nullptr;
                // The earliest loaded scene left takes over; with none, the active scene stays
                // null and no change is announced.
                for (auto& s : g_scenes)
                    if (s->m_loaded) {
                        next = s.get();
                        break;
                    }
                if (next) SetActiveScene(next);
            }
            s_sceneUnloaded.Invoke(name);
        }
    }
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : g_scenes)
        if (s->name() == name && !s->m_unloadRequested) return s.get();
    return nullptr;
}

bool SceneManager::IsSceneLoaded(const std::string& name) {
    Scene* s = GetSceneByName(name);
    return s && s->m_loaded;
}

bool SceneManager::IsSceneLoading(const std::string& name) {
    Scene* s = GetSceneByName(name);
    return s && !s->m_loaded;
}

int SceneManager::sceneCount() { return static_cast<int>(g_scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return g_scenes[index].get();
}

Scene* SceneManager::GetActiveScene() { return g_active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->m_loaded) return false;
    // Counts as success, but listeners aren't called as nothing changed.
    if (scene == g_active) return true;
    Scene* previous = g_active;
    g_active = scene;
    s_activeSceneChanged.Invoke(previous, scene);
    return true;
}

// Made on first use and kept outside g_scenes, so lookups by name, sceneCount and unloading by
// name don't reach it.
Scene* SceneManager::DontDestroyScene() {
    if (!g_keepAlive) {
        g_keepAlive = std::make_unique<Scene>("DontDestroyOnLoad");
        g_keepAlive->m_loaded = true;
        g_keepAlive->m_objectsActive = true;
    }
    return g_keepAlive.get();
}

// The new scene has no builder to run, so its flags are set by hand. Listeners hear of the active
// scene changing, but s_sceneLoaded isn't raised.
Scene* SceneManager::EnsureActiveScene() {
    if (g_active) return g_active;
    g_scenes.push_back(std::make_unique<Scene>("Untitled"));
    Scene* scene = g_scenes.back().get();
    scene->m_loaded = true;
    scene->m_objectsActive = true;
    SetActiveScene(scene);
    return scene;
}

void SceneManager::Reset() {
    // The queues point at scenes about to be freed, so they go first; operations dropped here
    // don't become done.
    g_pendingLoads.clear();
    g_pendingUnloads.clear();
    // Tear every scene down with its hooks, newest first.
    while (!g_scenes.empty()) {
        Scene* scene = g_scenes.back().get();
        while (!scene->m_roots.empty()) World::DestroyNow(scene->m_roots.back().get());
        g_scenes.pop_back();
    }
    // Goes after the listed scenes, so kept objects are still there while those are torn down.
    if (g_keepAlive) {
        while (!g_keepAlive->m_roots.empty()) World::DestroyNow(g_keepAlive->m_roots.back().get());
        g_keepAlive.reset();
    }
    g_active = nullptr;
}

}  // namespace Engine
