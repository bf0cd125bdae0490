/*
 * Passes show requests on to the level map component and raises its start and stop events when
 * somebody listens.
 */
#include "shell/LevelSceneManager.h"

#include "board/LevelMapStartContext.h"

namespace Morvu {

Engine::Routine LevelSceneManager::LoadSceneCo(GameStartParamPtr context) {
    return LoadAdditiveSceneCo(kSceneName, &s_levelMap);
}

void LevelSceneManager::ShowScene(GameStartParamPtr context) {
    // The cast must come before `context` is moved from; it yields null for any other kind of
    // parameter.
    GameStartParamPtr handedOn = std::dynamic_pointer_cast<BubbleGameNS::LevelMapStartContext>(context);
    ShowSceneObject(s_levelMap, std::move(context), std::move(handedOn));
}

void LevelSceneManager::OnSceneStart() {
    if (s_onSceneStartEvent.HasListeners()) s_onSceneStartEvent.Invoke();
}

void LevelSceneManager::OnSceneStop() {
    if (s_onSceneStopEvent.HasListeners()) s_onSceneStopEvent.Invoke();
}

}  // namespace Morvu
