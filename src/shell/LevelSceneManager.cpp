#include "shell/LevelSceneManager.h"

namespace Morvu {

Engine::Routine LevelSceneManager::LoadSceneCo(GameStartParamPtr context) {
    return LoadAdditiveSceneCo(kSceneName, &s_levelMap);
}

void LevelSceneManager::ShowScene(GameStartParamPtr context) {
    BaseGameScene::ShowScene(context);
    if (s_levelMap) s_levelMap->OnSceneShow(m_gameStartContext);
}

}  // namespace Morvu
