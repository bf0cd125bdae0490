#include "shell/BubbleSceneManager.h"

#include "engine/kernel/Scene.h"

namespace Morvu {

Engine::Routine BubbleSceneManager::LoadSceneCo(GameStartParamPtr context) {
    return LoadAdditiveSceneCo(kSceneName, &s_bubbleGame);
}

void BubbleSceneManager::ShowScene(GameStartParamPtr context) { ShowSceneObject(s_bubbleGame, std::move(context)); }

void BubbleSceneManager::DestroyScene() {
    if (boardPhysicsScene) Engine::SceneManager::UnloadSceneAsync(kBoardPhysicsSceneName);
    if (s_bubbleGame) Engine::SceneManager::UnloadSceneAsync(kSceneName);
}

}  // namespace Morvu
