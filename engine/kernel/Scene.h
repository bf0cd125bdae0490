#pragma once
// Scenes: named builders registered in code, loaded additively and unloaded by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/kernel/Transform.h"

namespace Engine {

class GameObject;
void DontDestroyOnLoad(GameObject* object);

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// True once the scene's builder has run, until it is unloaded.
    bool isLoaded() const { return m_loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    /// The first root object with this name, or null.
    GameObject* FindRoot(const std::string& name) const;
    /// The first component of type T on any object of the scene.
    template <typename T>
    T* FindComponent(bool includeInactive = true) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class World;
    friend void DontDestroyOnLoad(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> Release(GameObject* root);

    std::string m_name;
    bool m_loaded = false;
    bool m_objectsActive = false;  // objects of a scene being built stay inactive until it is done
    bool m_unloadRequested = false;
    OwnedObjects m_roots;
};

/// The progress of a scene load or unload; done on a later frame.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    std::string sceneName;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static void ClearRegistry();

    /// Starts an additive load; the scene is built at the start of the next frame. Null when unknown.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Builds the scene now (the boot scene).
    static Scene* LoadSceneImmediate(const std::string& name);
    /// Unloads the first loaded scene of that name at the end of this frame. Null when none is loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    /// The first loaded (or loading) scene of that name, or null.
    static Scene* GetSceneByName(const std::string& name);
    static bool IsSceneLoaded(const std::string& name);
    static bool IsSceneLoading(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    /// The scene that keeps the objects handed to DontDestroyOnLoad.
    static Scene* DontDestroyScene();

    static Event<Scene*, Scene*> s_activeSceneChanged;  // (previous, next)
    static Event<Scene*> s_sceneLoaded;
    static Event<const std::string&> s_sceneUnloaded;

    // Frame-loop phases.
    static void CompletePendingLoads();
    static void CompletePendingUnloads();
    static void Reset();
    /// The active scene, created empty when there is none yet.
    static Scene* EnsureActiveScene();

private:
    static void FinishLoad(Scene* scene);
    static void Activate(Scene* scene);
};

}  // namespace Engine

#include "engine/kernel/GameObject.h"

namespace Engine {
template <typename T>
T* Scene::FindComponent(bool includeInactive) const {
    for (const auto& root : m_roots)
        if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}
}  // namespace Engine
