#include "shell/LevelSceneManager.h"

namespace Morvu {

Engine::Routine LevelSceneManager::LoadSceneCo(GameStartParamPtr context) {
    return LoadAdditiveSceneCo(kSceneName, &s_levelMap);
}

void LevelSceneManager::ShowScene(GameStartParamPtr context) { ShowSceneObject(s_levelMap, std::move(context)); }

}  // namespace Morvu
