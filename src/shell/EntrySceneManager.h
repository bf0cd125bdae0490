#pragma once
#include "core/BaseGameScene.h"

namespace Morvu {

/// Scene manager of the loading scene "EntryScene", which unloads itself when it hands over.
class EntrySceneManager : public BaseGameScene<EntrySceneManager> {
public:
    static constexpr const char* kSceneName = "EntryScene";
    /// The entry scene's main component while it exists; set and cleared by that component.
    static inline GameSceneObject* s_entryScene = nullptr;

    SceneName m_sceneName() const override { return SceneName::Entry; }
    Engine::Routine LoadSceneCo(GameStartParamPtr context) override;
    void ShowScene(GameStartParamPtr context) override;
    /// Unloads the scene that holds the entry scene's main component, when there is one.
    void DestroyScene() override;
    bool IsSceneIsLoaded() const override { return s_entryScene != nullptr; }
    bool IsSceneUnloaded() const override { return s_entryScene == nullptr; }
};

}  // namespace Morvu
