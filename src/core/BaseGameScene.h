#pragma once
#include <string>

#include "core/GameSceneObject.h"
#include "core/GameStartParam.h"
#include "core/SceneName.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Morvu {

/// `BaseGameScene<>` is the base of every scene manager; `BaseGameScene<T>` adds the typed `Instance`.
template <typename T = void>
class BaseGameScene;

/// Base of every scene manager: one per switchable scene, living in the boot scene for the whole run. It
/// knows how to load its scene additively, how to hand it the start parameter and how to unload it.
/// It registers itself with `GameSceneManager` when created and unregisters when destroyed.
template <>
class BaseGameScene<void> : public Engine::Component {
public:
    /// The parameter of the latest start of this scene (may be null).
    GameStartParamPtr m_gameStartContext;

    virtual SceneName m_sceneName() const = 0;
    /// Called on the current scene when a rewarded video has been watched to its reward.
    virtual void OnRewardVideoComplete() {}
    /// Loads the managed scene; ends when that scene is ready.
    virtual Engine::Routine LoadSceneCo(GameStartParamPtr context) = 0;
    /// Stores the parameter; overrides call this first and then start the scene with it.
    virtual void ShowScene(GameStartParamPtr context);
    /// Unloads the managed scene (nothing in the base).
    virtual void DestroyScene() {}
    virtual bool IsSceneIsLoaded() const { return false; }
    virtual bool IsSceneUnloaded() const { return false; }

protected:
    void Awake() override;
    void OnDestroy() override;

    /// The load every manager runs: ends at once when the scene's main component exists; otherwise loads
    /// the scene additively by name, waits until the load is done and then until the main component has
    /// registered itself in `*sceneObject` and reports its set-up done.
    static Engine::Routine LoadAdditiveSceneCo(std::string sceneName, GameSceneObject* const* sceneObject);
    /// Stores the parameter and hands the scene's main component, when there is one, `handedOn`: the
    /// parameter when it is of the type that scene expects, else null.
    void ShowSceneObject(GameSceneObject* sceneObject, GameStartParamPtr context, GameStartParamPtr handedOn);
    /// Unloads the scene that holds `sceneObject`.
    static void UnloadSceneOf(const Engine::Component* sceneObject);
};

/// A scene manager with the static typed instance of its concrete type T.
template <typename T>
class BaseGameScene : public BaseGameScene<void> {
public:
    static T* Instance() { return sInstance; }

protected:
    void Awake() override {
        BaseGameScene<void>::Awake();
        sInstance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        BaseGameScene<void>::OnDestroy();
        sInstance = nullptr;
    }

private:
    static inline T* sInstance = nullptr;
};

}  // namespace Morvu
