#include "shell/EntrySceneManager.h"

namespace Morvu {

Engine::Routine EntrySceneManager::LoadSceneCo(GameStartParamPtr context) {
    return LoadAdditiveSceneCo(kSceneName, &s_entryScene);
}

void EntrySceneManager::ShowScene(GameStartParamPtr context) {
    BaseGameScene::ShowScene(context);
    if (s_entryScene) s_entryScene->OnSceneShow(m_gameStartContext);
}

void EntrySceneManager::DestroyScene() { UnloadSceneOf(s_entryScene); }

}  // namespace Morvu
