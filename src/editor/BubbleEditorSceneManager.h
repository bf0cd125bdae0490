#pragma once
#include "core/BaseGameScene.h"

namespace Morvu {

/// Scene manager of the level editor's scene "BubbleEditor", which is unloaded whenever the editor is left.
class BubbleEditorSceneManager : public BaseGameScene<BubbleEditorSceneManager> {
public:
    static constexpr const char* kSceneName = "BubbleEditor";
    /// The editor scene's main component while it exists; set and cleared by that component.
    static inline GameSceneObject* s_scene = nullptr;

    SceneName m_sceneName() const override { return SceneName::BubbleEditor; }
    Engine::Routine LoadSceneCo(GameStartParamPtr context) override;
    void ShowScene(GameStartParamPtr context) override;
    /// Unloads the scene that holds the editor's main component, when there is one.
    void DestroyScene() override;
};

}  // namespace Morvu
