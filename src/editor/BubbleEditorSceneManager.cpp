#include "editor/BubbleEditorSceneManager.h"

namespace Morvu {

Engine::Routine BubbleEditorSceneManager::LoadSceneCo(GameStartParamPtr context) {
    return LoadAdditiveSceneCo(kSceneName, &s_scene);
}

void BubbleEditorSceneManager::ShowScene(GameStartParamPtr context) {
    BaseGameScene::ShowScene(context);
    if (s_scene) s_scene->OnSceneShow(m_gameStartContext);
}

void BubbleEditorSceneManager::DestroyScene() { UnloadSceneOf(s_scene); }

}  // namespace Morvu
