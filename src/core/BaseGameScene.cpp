/*
 * Registers scene managers and supplies the load, show and unload steps that concrete managers
 * build on. Loading waits for two things in turn, the engine's operation and then the scene's main
 * component, because a loaded scene may still be setting itself up.
 */
#include "core/BaseGameScene.h"

#include "core/GameSceneManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"

namespace Morvu {

void BaseGameScene<void>::ShowScene(GameStartParamPtr context) { m_gameStartContext = std::move(context); }

void BaseGameScene<void>::Awake() { GameSceneManager::AddScene(this); }

void BaseGameScene<void>::OnDestroy() { GameSceneManager::RemoveScene(this); }

// Takes the address of the caller's pointer because the loading scene fills it in while this
// routine is suspended; that slot must outlive the routine.
Engine::Routine BaseGameScene<void>::LoadAdditiveSceneCo(std::string sceneName, GameSceneObject* const* sceneObject) {
    if (*sceneObject) co_return;
    std::shared_ptr<Engine::AsyncOperation> load = Engine::SceneManager::LoadSceneAsync(sceneName);
    if (!load) co_return;  // not registered: the scene manager has logged it
    co_await Engine::WaitUntil([&load] { return load->isDone; });
    co_await Engine::WaitUntil([sceneObject] { return *sceneObject && (*sceneObject)->IsSetup(); });
}

void BaseGameScene<void>::ShowSceneObject(GameSceneObject* sceneObject, GameStartParamPtr context,
                                          GameStartParamPtr handedOn) {
    // The qualified call bypasses virtual dispatch; a plain ShowScene would re-enter an override
    // that called this method.
    BaseGameScene<void>::ShowScene(std::move(context));
    if (sceneObject) sceneObject->OnSceneShow(handedOn);
}

void BaseGameScene<void>::UnloadSceneOf(const Engine::Component* sceneObject) {
    if (!sceneObject) return;
    Engine::SceneManager::UnloadSceneAsync(sceneObject->gameObject()->scene());
}

}  // namespace Morvu
