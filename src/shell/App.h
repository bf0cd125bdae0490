#pragma once
// The application object of the boot scene "App": keeps the boot scene's objects for the whole run, runs
// the start-up that leads into the entry scene, drives every game system each frame, applies purchases the
// store hands back for restoration, and saves all player data at fixed moments.
#include <memory>
#include <vector>

#include "board/BubbleGamePreBoosterType.h"
#include "core/LevelName.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class GameObject;
}

namespace Morvu {

class GameSceneManager;
class GameSystemManager;
class LastOnlineTimeStampSystem;
class LivesSystem;
class MorvuIAP;
class StarChestSystem;
namespace BubbleGameNS {
class LevelMapStartContext;
}

class App : public Singleton<App> {
public:
    static constexpr const char* kSceneName = "App";
    /// Budgets of the bounded start-up waits, in unscaled seconds.
    static constexpr float kAnalyticsWaitSeconds = 3.0f;
    static constexpr float kCoinSystemWaitSeconds = 4.0f;
    /// The desktop window's height as a share of the main display's height, and its width per height.
    static constexpr float kWindowHeightOfDisplay = 0.9f;
    static constexpr float kWindowWidthPerHeight = 0.5625f;
    static constexpr int kTargetFrameRate = 60;

    /// The automatic level-test mode, switched by the debug tools.
    static inline bool s_autoLoadLevelTestMode = false;
    /// The window's size was given on the command line: the start-up leaves it as it is.
    static inline bool s_keepWindowSize = false;

    App();

    /// True once the level registry is loaded and the start-up's fourth step has run; never cleared.
    bool m_isInitCompleted() const { return m_initCompleted; }

    Engine::Ref<GameSceneManager> m_sceneManager;
    Engine::Ref<MorvuIAP> m_iap;
    GameSystemManager* m_gameSystemManager = nullptr;
    Engine::Ref<LastOnlineTimeStampSystem> m_lastOnlineTimeStampSystem;
    bool m_playerCoinlessIsTracked = false;
    /// Shown until the entry scene is set up, then destroyed.
    Engine::GameObject* m_startupObject = nullptr;

    LivesSystem* m_livesSystem() const;
    StarChestSystem* m_starChestSystem() const;

    /// Switches to the entry scene.
    void ShowMenuScene();
    /// Switches to the level map with the context (null from the entry scene).
    void ShowLevelScene(std::shared_ptr<BubbleGameNS::LevelMapStartContext> context);
    /// Switches to the game scene with a start parameter holding just these three fields.
    void ShowBubbleGameScene(const LevelName& levelName, std::vector<BubbleGameNS::BubbleGamePreBoosterType> preBoosters,
                             int coinToPlay);
    void CollectAndSaveData(bool force);

    /// False only on Android with 1024 MB of memory or less.
    static bool IsHighEndDevice();
    /// The version has four dot-separated parts (a release has three) and the game configuration's
    /// debug-access setting is on; so debug access stays closed in every release.
    static bool IsDebugVersion();
    /// The version test alone.
    static bool IsFourPartVersion(const std::string& version);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    /// Marks every root object of the boot scene to survive scene loads.
    void KeepBootSceneAlive();
    Engine::Routine DestroyStartupObjectsCo();
    Engine::Routine StartCo();
    Engine::Routine SetupWindowCo();
    Engine::Routine WaitForAnalyticsCo();
    Engine::Routine SetupCoinSystemCo();
    Engine::Routine UpdateUserPropertyCo();
    void RestoreOfflineTime();
    void TrackPlayerCoinless();

    bool m_initCompleted = false;
    Engine::ListenerId m_analyticsReadyListener = 0;
    Engine::ListenerId m_sceneTransitionListener = 0;
    Engine::ListenerId m_rewardVideoListener = 0;
    Engine::ListenerId m_backKeyBlocker = 0;
};

}  // namespace Morvu
