/*
 * Keeps the scene registry and runs scene switches one at a time. Both StartScene overloads end in
 * the one taking a pointer, which either begins the StartSceneCo routine or, while a switch runs,
 * stores the request in m_pending. The routine works through m_pending before it clears
 * m_inTransition, so there is one waiting slot, not a queue.
 */
#include "core/GameSceneManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Morvu {

void GameSceneManager::AddScene(BaseGameScene<>* scene) { s_scenes.push_back(scene); }

void GameSceneManager::RemoveScene(BaseGameScene<>* scene) {
    auto it = std::find(s_scenes.begin(), s_scenes.end(), scene);
    if (it != s_scenes.end()) s_scenes.erase(it);
}

// With several managers registered for one name, the earliest registered wins.
BaseGameScene<>* GameSceneManager::GetScene(SceneName name) {
    for (BaseGameScene<>* scene : s_scenes)
        if (scene->m_sceneName() == name) return scene;
    return nullptr;
}

void GameSceneManager::StartScene(SceneName name, GameStartParamPtr context) {
    BaseGameScene<>* target = GetScene(name);
    if (!target) {
        Engine::Log::Error("No scene manager is registered for scene " + std::to_string(static_cast<int>(name)));
        return;
    }
    StartScene(target, std::move(context));
}

void GameSceneManager::StartScene(BaseGameScene<>* targetScene, GameStartParamPtr context) {
    if (!targetScene) {
        Engine::Log::Error("Cannot switch to a missing scene manager");
        return;
    }
    if (m_inTransition) {
        // A switch runs: this start follows it, in place of any start already waiting.
        if (m_pending.scene) Engine::Log::Info("A scene start waiting for the running switch is replaced by a newer one");
        // Only the latest request survives: if B and then C are asked for while A loads, C follows
        // A and B is never loaded.
        m_pending = {Engine::Ref<BaseGameScene<>>(targetScene), std::move(context)};
        return;
    }
    StartRoutine(StartSceneCo(targetScene, std::move(context)));
}

Engine::Routine GameSceneManager::StartSceneCo(BaseGameScene<>* targetScene, GameStartParamPtr context) {
    m_inTransition = true;
    co_await targetScene->LoadSceneCo(context);
    m_current = targetScene;
    targetScene->ShowScene(context);
    co_await Engine::NextFrame();
    // m_inTransition is still true here, so a listener that calls StartScene fills m_pending and
    // the loop below picks it up.
    OnSceneTransitionStart();
    // A start asked for while this one ran goes on from here, so that switches never overlap.
    while (BaseGameScene<>* next = m_pending.scene.get()) {
        GameStartParamPtr nextContext = std::move(m_pending.context);
        // Emptied before the wait below, so that a start requested during this load is kept for
        // the next round.
        m_pending = {};
        co_await next->LoadSceneCo(nextContext);
        m_current = next;
        next->ShowScene(nextContext);
        co_await Engine::NextFrame();
        OnSceneTransitionStart();
    }
    // Drops a context left behind when its scene reference no longer yields a scene.
    m_pending = {};
    m_inTransition = false;
}

void GameSceneManager::DestroyScene(SceneName name) {
    if (BaseGameScene<>* scene = GetScene(name)) scene->DestroyScene();
}

void GameSceneManager::OnSceneTransitionStart() {
    if (s_onSceneTransitionEvent.HasListeners()) s_onSceneTransitionEvent.Invoke();
}

}  // namespace Morvu
