/*
 * Passes loading, showing and unloading of the editor scene on to shared helpers, with s_scene as
 * the common handle.
 */
#include "editor/BubbleEditorSceneManager.h"

namespace Morvu {

Engine::Routine BubbleEditorSceneManager::LoadSceneCo(GameStartParamPtr context) {
    return LoadAdditiveSceneCo(kSceneName, &s_scene);
}

void BubbleEditorSceneManager::ShowScene(GameStartParamPtr context) { ShowSceneObject(s_scene, context, context); }

void BubbleEditorSceneManager::DestroyScene() { UnloadSceneOf(s_scene); }

}  // namespace Morvu
