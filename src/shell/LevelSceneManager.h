#pragma once
#include "core/BaseGameScene.h"

namespace Morvu {

/// Scene manager of the level map "LevelMap", which stays loaded once loaded.
class LevelSceneManager : public BaseGameScene<LevelSceneManager> {
public:
    static constexpr const char* kSceneName = "LevelMap";
    /// The level map's main component while it exists; set and cleared by that component.
    static inline GameSceneObject* s_levelMap = nullptr;

    SceneName m_sceneName() const override { return SceneName::Level; }
    Engine::Routine LoadSceneCo(GameStartParamPtr context) override;
    void ShowScene(GameStartParamPtr context) override;
};

}  // namespace Morvu
