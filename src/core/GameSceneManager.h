#pragma once
#include <vector>

#include "core/BaseGameScene.h"
#include "core/GameStartParam.h"
#include "core/SceneName.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"

namespace Morvu {

/// The single scene switcher: keeps the registry of scene managers, runs a switch as a routine over
/// frames, remembers the current scene and tells listeners when a switch has ended. A switch never
/// unloads the scene it leaves; scenes unload themselves through their manager.
class GameSceneManager : public Singleton<GameSceneManager> {
public:
    /// True while a switch runs.
    bool m_isInTransition() const { return m_inTransition; }
    /// Raised at the end of every switch.
    static inline Engine::Event<> s_onSceneTransitionEvent;
    /// The manager of the most recently shown scene; null before the first switch.
    BaseGameScene<>* m_currentScene() const { return m_current.get(); }
    /// The registered scene managers, in order of registration.
    static inline std::vector<BaseGameScene<>*> s_scenes;

    /// Appends `scene` to the registry (no check for duplicates).
    static void AddScene(BaseGameScene<>* scene);
    /// Removes the first occurrence of `scene` from the registry.
    static void RemoveScene(BaseGameScene<>* scene);
    /// The first registered manager of that scene, or null.
    static BaseGameScene<>* GetScene(SceneName name);

    /// Starts the switch to the first manager registered for `name` and returns at once.
    void StartScene(SceneName name, GameStartParamPtr context);
    /// Starts the switch to `targetScene` and returns at once. `context` may be null.
    void StartScene(BaseGameScene<>* targetScene, GameStartParamPtr context);
    /// The switch: load the target to its end, make it current, show it, wait a frame, raise the event.
    Engine::Routine StartSceneCo(BaseGameScene<>* targetScene, GameStartParamPtr context);
    /// Calls DestroyScene() on the first manager registered for `name`.
    static void DestroyScene(SceneName name);
    /// Raises s_onSceneTransitionEvent when it has listeners.
    void OnSceneTransitionStart();

private:
    struct PendingStart {
        Engine::Ref<BaseGameScene<>> scene;
        GameStartParamPtr context;
    };
    bool m_inTransition = false;
    PendingStart m_pending;
    Engine::Ref<BaseGameScene<>> m_current;
};

}  // namespace Morvu
