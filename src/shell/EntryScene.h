#pragma once
// The loading scene "EntryScene": the first scene shown, while the start-up finishes.
#include "core/GameSceneObject.h"
#include "engine/core/Event.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Text;
}

namespace Morvu {

/// Registers itself as the entry scene, sets itself up a frame after it is created, and once shown waits
/// for the start-up: first for the app's initialisation, then for the end of its start routine. While it
/// is not busy the back key asks the host to close the app.
class EntryScene : public GameSceneObject {
public:
    /// Set by `SetReady()` when the app's start routine has ended.
    static inline bool s_readyToGo = false;
    static void SetReady() { s_readyToGo = true; }

    /// Registers the scene's builder under its name.
    static void Register();

    void ShowScene();
    void OnSceneShow(const GameStartParamPtr&) override { ShowScene(); }
    /// Reports the start-up time and unloads the scene.
    void OnSceneStop();

    bool m_isBusy = false;
    Engine::Text* m_statusText = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine SetupCo();
    Engine::Routine ShowSceneCo();
    void OnBackKeyClick();

    Engine::ListenerId m_backKeyListener = 0;
};

}  // namespace Morvu
