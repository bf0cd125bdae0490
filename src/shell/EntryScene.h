#pragma once
// The loading scene "EntryScene": the first scene shown, while the start-up finishes.
#include "core/GameSceneObject.h"
#include "engine/core/Event.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Camera;
class Image;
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

    /// The progress bar's fills: to 0.8 over 5 s, then to 0.95 over 10 s; once ready, to full in 0.25 s
    /// (during the first fill) or 0.1 s (later).
    static constexpr float kFirstFill = 0.8f;
    static constexpr float kFirstFillSeconds = 5.0f;
    static constexpr float kSecondFill = 0.95f;
    static constexpr float kSecondFillSeconds = 10.0f;
    static constexpr float kQuickFinishSeconds = 0.25f;
    static constexpr float kFinishSeconds = 0.1f;

    Engine::Camera* m_camera = nullptr;
    bool m_isBusy = false;
    Engine::Text* m_statusText = nullptr;
    Engine::Image* m_progressFillImage = nullptr;
    bool m_skipProgressBarFill = false;

    void HideScene();
    bool IsSceneActive() const;
    /// The progress bar's sequence; the show sequence runs it alongside.
    Engine::Routine ProgressBarCo();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine SetupCo();
    Engine::Routine ShowSceneCo();
    Engine::Routine CacheSceneCo();
    /// Hands over to the level map, or with `firstLevel` straight into the first level.
    Engine::Routine HandOverCo(bool firstLevel);
    void OnBackKeyClick();

    Engine::ListenerId m_backKeyListener = 0;
};

}  // namespace Morvu
