/*
 * Passes loading, showing and unloading of the entry scene to the base class, each by way of the
 * s_entryScene pointer.
 */
#include "shell/EntrySceneManager.h"

namespace Morvu {

Engine::Routine EntrySceneManager::LoadSceneCo(GameStartParamPtr context) {
    return LoadAdditiveSceneCo(kSceneName, &s_entryScene);
}

void EntrySceneManager::ShowScene(GameStartParamPtr context) { ShowSceneObject(s_entryScene, std::move(context), nullptr); }

void EntrySceneManager::DestroyScene() { UnloadSceneOf(s_entryScene); }

}  // namespace Morvu
