#pragma once
#include "core/BaseGameScene.h"
#include "engine/core/Event.h"

namespace Morvu {

/// Scene manager of the level map "LevelMap", which stays loaded once loaded.
class LevelSceneManager : public BaseGameScene<LevelSceneManager> {
public:
    static constexpr const char* kSceneName = "LevelMap";
    /// The level map's main component while it exists; set and cleared by that component.
    static inline GameSceneObject* s_levelMap = nullptr;
    /// The component of the "LevelMapPhysics" scene while it exists; set and cleared by that component.
    static inline Engine::Component* levelMapPhysics = nullptr;
    /// The level group the map shows; nothing writes it, so it stays the main group.
    static inline int levelGroupIndex = 0;
    static inline Engine::Event<> s_onSceneStartEvent;
    static inline Engine::Event<> s_onSceneStopEvent;
    /// Set and cleared by the level map as it starts and stops.
    static inline bool s_sceneIsStarted = false;

    /// Raise the start and stop events; the level map calls them.
    static void OnSceneStart();
    static void OnSceneStop();

    SceneName m_sceneName() const override { return SceneName::Level; }
    Engine::Routine LoadSceneCo(GameStartParamPtr context) override;
    void ShowScene(GameStartParamPtr context) override;
};

}  // namespace Morvu
