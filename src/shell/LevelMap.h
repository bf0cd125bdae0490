#pragma once
// The level-map scene "LevelMap": the scrolling road of level entries, shown and hidden as the player moves
// between the map and the game scene, and never unloaded.
#include <functional>
#include <memory>

#include <vector>

#include "board/BubbleGamePreBoosterType.h"
#include "core/GameSceneObject.h"
#include "core/LevelName.h"
#include "engine/core/Bounds.h"
#include "engine/kernel/Routine.h"
#include "shell/LevelMapContext.h"

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Morvu {
class ScenePanelManager;
struct PreWarBoosterSave;
namespace BubbleGameNS {
class IOpenPanel;
class LevelMapStartContext;
}
}  // namespace Morvu

namespace Morvu::LevelMapNS {

class LevelEntryIndicator;
class LevelMapPhysics;
class LevelMapResources;
class MapScrollView;
class WorldMap;
class BaseLevelEntryItemView;

class LevelMap : public GameSceneObject {
public:
    /// Seconds of idle time before the red dots follow the rewarded video again, and the least game time
    /// between two such refreshes.
    static constexpr float kIdleBeforeRefresh = 0.5f;
    static constexpr float kIdleRefreshInterval = 0.8f;
    /// The animated focus runs this fast: progress = elapsed x 4, so it takes 0.25 s.
    static constexpr float kFocusSpeed = 4.0f;
    static constexpr float kCameraDepth = 10.0f;

    /// Registers the scene "LevelMap" (and its physics scene) so that both load by name.
    static void RegisterScene();
    /// Where the map learns that the app's start-up has initialised; the app by default.
    static inline std::function<bool()> s_isAppInitCompleted;

    static LevelMap* Instance();

    // State, in the order the map keeps it.
    bool m_shouldUpdateLevelItem = false;
    Engine::Bounds m_worldBounds;
    bool m_isInTutorialStage = false;
    bool m_isFocusingLevel = false;
    int m_levelGroupIndex = 0;
    static inline int s_sceneShowCount = 0;
    int m_lastUnlockedLevelIndex = 0;
    static inline bool sTrackFirstTimeEnterLevel = false;
    float m_lastIdleTickTime = 0.0f;
    float m_idleTime = 0.0f;
    int m_enterSceneFocusedLevelIndex = 0;
    LevelMapContext m_levelMapContext;
    bool m_showValentinesTreasureStartedPopup = false;

    // The scene's parts.
    Engine::Camera* m_camera = nullptr;
    Engine::RectTransform* m_worldRootTransform = nullptr;
    WorldMap* m_worldMap = nullptr;
    LevelMapResources* m_mapResources = nullptr;
    ScenePanelManager* m_scenePanelManager = nullptr;
    LevelEntryIndicator* m_levelIndicator = nullptr;
    Engine::GameObject* m_blackFade = nullptr;
    /// The scrollable map with its canvas; its input receiver is the scroll view.
    Engine::GameObject* m_mainWorld = nullptr;
    MapScrollView* m_worldScrollView = nullptr;
    LevelMapPhysics* m_physicsRoot = nullptr;

    bool m_isBusy() const { return m_levelMapContext.IsBusy(); }
    bool IsBusy() const { return m_levelMapContext.IsBusy(); }

    void OnSceneShow(const GameStartParamPtr& param) override;
    void ShowScene(std::shared_ptr<BubbleGameNS::LevelMapStartContext> startContext);
    void OnSceneStop();
    void OnSceneLoadedForCache() { OnSceneStop(); }

    int GetLevelToUnlock() const;
    /// The level a show focuses: the played level (or, when invalid or foreign, the last unlocked), the level
    /// to unlock when there is one, else the next one when it is unlocked; clamped into the group.
    int GetFocusedLevelIndex(const LevelName& playedLevel) const;
    void MoveToLevelInstant(int levelIndex);
    void MoveToLastUnlockedLevelInstant() { MoveToLevelInstant(m_lastUnlockedLevelIndex); }
    float GetVerticalNormalizedPosition(int levelIndex) const;
    void MoveLevelIndicatorToLastLevel();
    void FocusLastUnlockedLevelWithAnimation();
    Engine::Routine FocusLevelCo(int levelIndex);
    void OnCurrentLevelIndicatorChange(const LevelName& level);
    Engine::Vector3 GetLastUnlockedContentPosition() const;
    void OnBackKey();
    // The launch road.
    /// Seconds a launch keeps after the last panel closed, and the indicator's move and pause.
    static constexpr float kPanelSpacingSeconds = 0.35f;
    static constexpr float kIndicatorMoveSeconds = 0.7f;
    static constexpr float kStarMarkScaleSeconds = 0.35f;
    static constexpr float kStarMarkStartScale = 0.1f;
    static constexpr float kAfterUnlockSeconds = 0.5f;
    /// Opens a panel the map shows without owning it; null when there is none.
    using PanelOpener = std::function<std::unique_ptr<BubbleGameNS::IOpenPanel>()>;
    /// The coin shop and the lives shop, set by those features when they are part of the game.
    static inline PanelOpener s_openShop;
    static inline PanelOpener s_openLivesShop;

    /// A tap on a level entry: an open level starts its launch; a locked one only plays the open sound.
    void OnLevelEntryClick(BaseLevelEntryItemView* view);
    /// Unless busy, launches the last unlocked level of the map's group.
    void StartCurrentLevel();
    void StartLevel(LevelName level, bool canNotRetry);
    /// From the tap to the game scene: the lives check, the start panel with its boosters and the
    /// purchases on the way, the boosters paid for, then the play step.
    Engine::Routine StartLevelCo(LevelName level, bool canNotRetry);
    /// Switches to the game scene with the level and its pre-level boosters and stops the map.
    Engine::Routine PlayLevelCo(LevelName level, bool canNotRetry, std::vector<BubbleGameNS::BubbleGamePreBoosterType> preBoosters,
                                std::vector<BubbleGameNS::BubbleGamePreBoosterType> preBoostersByVideo);
    /// The last step of every show: unlocks the next level with the indicator's animation and starts the
    /// focused level when the game asked for the next one.
    Engine::Routine UnlockNextLevelAndPlayCo();
    Engine::Routine MoveLevelIndicatorToCo(int levelIndex);
    Engine::Routine PlayLevelIndicatorReachAnimationCo(int levelIndex);
    Engine::Routine ShowLivesShopCo();
    /// The ticked boosters of a start panel's answer as pre-level boosters, in the fixed order, paying one
    /// item for each that was neither granted by video nor runs on time.
    static void TakePreBoosters(const PreWarBoosterSave& save, std::vector<BubbleGameNS::BubbleGamePreBoosterType>& preBoosters,
                                std::vector<BubbleGameNS::BubbleGamePreBoosterType>& preBoostersByVideo);

    /// The star-chest icon: unless busy, opens a full chest, or else shows the chest's introduction.
    void PlayerClickStarChestIcon();
    Engine::Routine PlayerClickStarChestIconCo();
    Engine::Routine ShowStarChestIntroCo();
    /// The level-chest icon: unless busy, shows the level chest's introduction.
    void OnLevelTreasureClick();
    Engine::Routine ShowLevelTreasureIntroCo();
    /// The rescue-mode icon: unless busy, plays the first rescue level that is open and not yet won.
    void PlayMiniGame();
    Engine::Routine PlayMiniGameCo();
    /// The rescue-mode icon shows exactly while some rescue level can be played.
    void UpdateMiniGameIcon();
    /// The rescue-mode icon's canvas, or null.
    Engine::GameObject* m_miniGameIcon = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    Engine::Routine SetupCo();
    Engine::Routine LoadPhysicsSceneCo();
    void SetupCameraAndWorldSize();
    void OnSceneStart();
    Engine::Routine ShowSceneCo(std::shared_ptr<BubbleGameNS::LevelMapStartContext> startContext);
    /// The lives test of the launch: lives are not unlimited and none is left.
    static bool HasNoLives();
    Engine::Routine OpenerPanelCo(const PanelOpener& opener, const char* what);
    bool HasAnyPanel() const;
    /// Holds the busy mark while a new Panel is open, until it answers.
    template <typename Panel>
    Engine::Routine ShowIntroPanelCo();
    void CheckStarChestTutorials();
    void TickIdle();
    void OnIdleTick();
    void UpdateWorldInput();
    int LevelCount() const;

    Engine::RoutineHandle m_focusRoutine;
};

}  // namespace Morvu::LevelMapNS
