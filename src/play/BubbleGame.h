#pragma once
// The level controller of the game scene.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleGameContext.h"
#include "board/BubbleGamePreBoosterType.h"
#include "core/LevelName.h"
#include "data/GameItemName.h"
#include "board/GameModeContext.h"
#include "board/IBubbleLevel.h"
#include "board/IStageHost.h"
#include "core/GameSceneObject.h"
#include "data/WatchVideoSource.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class GameObject;
}

namespace Morvu {
struct BoosterInfo;
}

namespace Morvu::BubbleGameNS {

class Board;
class BoardManager;
class BoosterManager;
class IBoosterScene;
class InventoryBooster;
class BubbleGameStartParam;
class BubbleHud;
class BubbleLevelDef;
class BubbleView;
struct BubbleDef;
class BubbleGameTargetData;
class ILevelScene;
class ILevelServices;
class InGameCollectionStatistic;
class InputData;
class PlayerAimInput;
class ReviveResultInfo;
class MainCharacter;
class RescuedBirdManager;
class SaveAliceManager;
struct PlayerBubbleInfo;
class BubbleSystem;
class BubbleMovement;
class PhysicsIndicatorController;
class BubbleTurret;
class CollectAttachedBubbleController;
class EmitAllBubbleController;
class Stage;

/// The level controller: one per game scene. Sets the scene up once for a game mode (layout, physics
/// scene, stage), starts a level from its start parameters, switches between the Classic and the rescue
/// mode, resets the scene between plays, drives the per-frame tick and the rescue time-out, and starts and
/// stops the scene. Owns the level context and the mode context.
class BubbleGame : public GameSceneObject, public IBubbleLevel, public IStageHost {
public:
    class BubbleGameTarget;
    class BoosterController;
    class LevelStatistic;
    class LoadLevelToBoard;

    /// The file an editor play-test leaves in the data folder for the game to play.
    static constexpr const char* kDebugLevelFileName = "CurrentEditLevel.json";
    /// Seeds of a registered level run 1985 + (play count modulo 10).
    static constexpr int kLevelSeedBase = 1985;
    static constexpr int kLevelSeedCycle = 10;
    /// When set, every start takes this seed in place of the level's own (the level bot and its replays).
    static inline std::optional<int32_t> s_fixedLevelSeed;
    /// Inner and fireball radii as shares of the cell radius.
    static constexpr float kCellInnerRadiusShare = 0.16f;
    static constexpr float kFireBallRadiusShare = 0.9f;
    /// The start sequence's wait before each hand-out and the tutorials, and once an offer or hand-out ran.
    static constexpr float kStartStepDelay = 0.1f;
    static constexpr float kStartStepDelayAfterReward = 0.05f;
    /// Extra colour bubbles of the information panel's video and of the pre-booster; fire elves of theirs.
    static constexpr int kPanelVideoBubbleCount = 5;
    static constexpr int kPreBoosterBubbleCount = 5;
    static constexpr int kPreBoosterFireElfCount = 3;
    /// The collection of boosters starts with the 18th main-group level (index + 2 at least 19).
    static constexpr int kBoosterCollectionLevel = 19;
    /// The hand-out shows' lead-in and the pause between handed-out bubbles.
    static constexpr float kRewardShowLeadIn = 1.0f;
    static constexpr float kRewardBubbleInterval = 0.25f;
    /// The interstitial after a won level and the video of the random booster offer.
    static constexpr const char* kInterstitialPlacementSuccess = "success";
    static constexpr const char* kRandomBoosterVideoPage = "retry";

    BubbleGame();
    ~BubbleGame() override;

    /// The level controller of the loaded game scene, or null.
    static BubbleGame* Instance();
    /// The game scene's level controller while it exists; set and cleared by that component.
    static inline GameSceneObject* s_sceneObject = nullptr;
    /// The game scene has been started and not stopped since.
    static inline bool s_sceneIsStarted = false;
    /// Raised when the game scene starts and stops.
    static inline Engine::Event<> s_onSceneStartEvent;
    static inline Engine::Event<> s_onSceneStopEvent;

    /// The scene's set-up has completed.
    bool IsSetup() const override { return m_gameContext->gameIsSetup; }
    /// Starts the level of a start parameter of the game scene; other parameters and none are refused.
    void OnSceneShow(const GameStartParamPtr& param) override;
    /// Starts a play of a level. The parameters must not be none. A start asked for while another is still
    /// under way waits for it and then replaces it (the newest such start wins).
    void StartGame(std::shared_ptr<BubbleGameStartParam> startParam);
    void OnSceneStart();
    void OnSceneStop();
    /// After the scene was loaded in advance: stops it until a level starts.
    void OnSceneLoadedForCache() { OnSceneStop(); }

    void ResetGame();
    void PrepareLevel();
    void UpdateSaveAliceLevel();
    void SetupSeed();
    void SetupTheme();
    void SetBottomBarVisiblity(bool visible);
    void OpenScreen();
    /// The board resolves a shot, the shot flies or the turret animates.
    bool IsBusy() const;
    /// The level is started, not paused and not completed.
    bool CanTurretShootBubble() const;
    void InitialLayout(BubbleGameModeType targetGameModeType);
    Engine::Routine SetupRoutine(BubbleGameModeType targetGameModeType);
    /// The level played from the editor's file, else the first main-group level's definition, else none.
    std::shared_ptr<BubbleLevelDef> GetDebugLevel();
    /// The board manager's board.
    Board* m_board() const;

    // The level's start.
    /// Chooses the goal for the loaded board: its gems, else its power bubbles, else its colour bubbles.
    void SetupGameTarget();
    /// Registers what the live features collect in this level.
    void AddCollectionTarget();
    /// The goal icons of the scene's resources, or null.
    const BubbleGameTargetData* GameTargetData() const;
    /// A rewarded video was watched to the end.
    void OnWatchRewardVideo(WatchVideoSource source);
    /// The level start offers a random booster for a video.
    bool ShouldShowRandomBoosterChoice() const;
    /// Uses the first booster of the bar whose energy is full.
    virtual void UseRandomFullEnergyBooster();
    /// The services the level reports to; the real ones unless set.
    ILevelServices& services() const;

    // The shot loop.
    /// Shots left at which the five-shots hint shows, and at or below which the character is nervous.
    static constexpr int kFiveBubblesLeft = 5;
    /// The aim preview shows once the pointer has been held this long (seconds).
    static constexpr float kAimPreviewDelay = 0.1f;
    /// The top bar's alpha while the player aims with the preview shown.
    static constexpr float kAimingTopBarAlpha = 0.2f;
    /// The extra-shots video: its placement, the shots it gives, the lead-in and the pause between shots.
    static constexpr const char* kExtraBubbleVideoPlacement = "gameingadd5";
    static constexpr int kExtraBubbleVideoCount = 3;
    static constexpr float kExtraBubbleLeadIn = 1.0f;
    static constexpr float kExtraBubbleInterval = 0.5f;

    /// An aim update: previews after a short hold, and a release with a good aim fires the turret's front
    /// bubble, while the level can shoot and nothing resolves or flies.
    void OnPlayerAim(InputData& inputData);
    /// A booster is being bought, loaded or is loaded.
    virtual bool IsUsingBooster() const;
    /// The turret fired (true) or cancelled (false) the loaded booster: its cost is settled by what the
    /// turret recorded when it loaded it (`loadedWithEnergy`: loaded with full energy).
    virtual void EndBooster(bool boosterIsUsed, bool loadedWithEnergy);
    /// A booster button was pressed: ignored while a booster is in use, while busy or paused; otherwise the
    /// booster controller uses it.
    void OnBoosterClick(InventoryBooster* booster);
    /// The booster tutorials' press; the same as a click.
    void UseBoosterBeforeGameStart(InventoryBooster* booster) { OnBoosterClick(booster); }
    /// An energy booster of the bar has filled up: its hint shows.
    void OnEneryBoosterFull(InventoryBooster* booster);
    /// The turret fired: the bubble system takes the shot.
    virtual void OnShootBubble(BubbleView* bubbleView, bool isBooster, bool isEnergyBooster, Engine::Vector2 direction);
    /// The shot's flight has ended.
    void OnPlayerBubbleMoveCompleted(PlayerBubbleInfo& playerBubble);
    /// A shot whose flight found nowhere to go: its bubble goes back to the turret as the next shot, its view
    /// is taken back and the record keeps none.
    void ReturnShotToTurret(PlayerBubbleInfo& playerBubble);
    /// Called by the bubble system once at the end of each round: the win, the loss or the next shot.
    void OnRoundCompleted() override;
    /// The extra-shots video button was pressed.
    virtual void OnPlayerWantToWatchVideoForBubbles();

    // The loss and the revive.
    /// Revive levels, the loss's music volume and waits, and how a revive's shots arrive.
    static constexpr int kMinReviveLevel = 1;
    static constexpr int kMaxReviveLevel = 3;
    static constexpr float kLoseMusicVolume = 0.1f;
    static constexpr float kLoseFailDelay = 0.1f;
    static constexpr float kLoseAfterFailDelay = 1.0f;
    static constexpr int kReviveShotsIntoTurret = 3;
    static constexpr float kReviveShotInterval = 0.5f;
    /// Starts the lose sequence of a level out of shots.
    void OnOutOfBubble();
    /// The lose sequence: `isOutOfBubble` false when the time ran out or the player quit a played level.
    virtual Engine::Routine LoseCo(bool isOutOfBubble);
    /// The rescue mode's end of a lost level: its fail panel, then a retry or the way back to the map.
    Engine::Routine SaveAliceLoseCo();
    /// The revive panel with its shop and offer detours; fills `reviveInfo` (empty when there is no revive).
    Engine::Routine ShowReviveChoiceCo(ReviveResultInfo& reviveInfo);
    /// Hands a revive's shots to the turret and the queue and its boosters to the booster bar.
    Engine::Routine RevivePlayerCo(const ReviveResultInfo& reviveInfo);
    /// The revive level of the next revive in this level: 1 to 3, lower while the booster slots are locked.
    int ReviveLevel() const;
    /// The booster bar's slot of a booster item is locked; without a bar or that slot it is not.
    bool IsBoosterSlotLocked(GameItemName::Name item) const;

    // The win, the pause, the retry and leaving the level.
    /// At most this many stars; levels of the main group at this index or above never lead to a next level.
    static constexpr int kMaxStars = 3;
    static constexpr int kNextLevelIndexBound = 20000000;
    /// The music's volume during the win presentation and after it.
    static constexpr float kWinMusicVolume = 0.2f;
    static constexpr float kNormalMusicVolume = 1.0f;
    /// The rescue mode's pause between its stop panel and its win panel.
    static constexpr float kMiniGameWinPanelDelay = 0.5f;
    static constexpr const char* kInterstitialPlacementPause = "pause";
    static constexpr const char* kInterstitialPlacementFail = "fail";

    /// Starts the win sequence; the shot loop starts `ShowWinCo` itself.
    void OnTargetCompleted();
    /// The whole win sequence: the result, the emission of the shots left and the ending.
    virtual Engine::Routine ShowWinCo();
    /// Records the result of a won level with its final score.
    void OnWinLevel(int score);
    /// Stars for a score by the level's ascending thresholds, 0 to 3.
    int ScoreToStar(int score) const;
    Engine::Routine ShowWinPanel(LevelName newMiniGameLevel, Engine::GameObject* particle);
    Engine::Routine ShowMiniGameWin(Engine::GameObject* particle);
    Engine::Routine NextLevelCo(LevelName levelName, std::vector<BubbleGamePreBoosterType> preBoosters,
                                bool showInterstitialOnStartupCauseByWin);
    Engine::Routine PlaySaveAliceLevelCo(LevelName levelName);
    Engine::Routine RateCo();
    /// The pause button and the back key: opens the pause panel while the level is started, not paused and not
    /// busy.
    void OnClickPause() { ShowSettingsPanel(); }
    virtual void ShowSettingsPanel();
    Engine::Routine ShowSettingsPanelCo();
    /// The same level again in this scene, after the lives check.
    void RetryLevel(std::vector<BubbleGamePreBoosterType> preBoosters,
                    std::vector<BubbleGamePreBoosterType> preBoostersByVideo);
    Engine::Routine RetryLevelCo(std::vector<BubbleGamePreBoosterType> preBoosters,
                                 std::vector<BubbleGamePreBoosterType> preBoostersByVideo);
    /// Hands the return context to the app and stops the game scene.
    void GotoLevelMap(bool playNext, bool showInterstitialOnStartupCauseByWin);
    Engine::Routine GotoLevelMapCo(bool playNext, bool showInterstitialOnStartupCauseByWin);
    /// The display and app around the controller; the null scene when none is set.
    ILevelScene& levelScene() const { return scene(); }
    /// The end-of-level emission; made under the controller when none is set.
    EmitAllBubbleController* m_emitAllBubbleController = nullptr;

    // The level as the board sees it.
    Board* GetBoard() const override { return m_board(); }
    BoardManager* GetBoardManager() const override { return m_boardManager; }
    BubbleSystem* GetBubbleSystem() const override { return m_bubbleSystem; }
    BubbleGameContext* GetGameContext() const override { return m_gameContext.get(); }
    const Stage* GetStage() const override { return m_stage; }
    void StartShotFlight(PlayerBubbleInfo& playerBubble, Engine::Vector2 direction) override;
    ShootBubbleQueue* GetShootBubbleQueue() const override;
    int GetShotCount() const override;
    void TickTurret() override;
    void OnBoardColorChanged() override;
    void ChangeShotSupply(bool add) override;
    bool IsTargetCompleted() const override;
    bool IsCollectTarget() const override;
    const BubbleDef* GetTargetBubbleDef() const override;
    void CheckTargetCompleted() override;
    void TriggerTargetChanged() override;
    bool CollectDroppedBubble(OnBoardBubble& bubble) override;
    void UpdateComboRewardBooster(bool grow) override;
    void CollectOnBoardBubble(const BubbleDef& def) override;
    void CollectAttachedBubble(OnBoardBubble& bubble) override;
    void RemoveAttachedBubble(OnBoardBubble& bubble) override;
    void ResetAttachedBubbles() override;

    // What the stage reads of the scene.
    Board* StageBoard() const override { return m_board(); }
    BoardScroller* StageBoardScroller() const override;
    const BubbleGameContext* StageGameContext() const override { return m_gameContext.get(); }
    float TurretDesignHeight() const override;
    void SetupTopBar(const GameModeContext& layoutContext, const Engine::Bounds& worldBounds, float topBarHeightWorld,
                     float topPaddingWorld) override;

    /// The window changed size: the scene is laid out again for the new aspect and the level stays in place.
    void OnScreenResized();

    Engine::GameObject* m_background = nullptr;
    /// The pointer input; its object is turned on and off with the scene.
    PlayerAimInput* m_aimInput = nullptr;
    Stage* m_stage = nullptr;
    BoardManager* m_boardManager = nullptr;
    BubbleSystem* m_bubbleSystem = nullptr;
    BubbleHud* m_hud = nullptr;
    BubbleTurret* m_turret = nullptr;
    std::unique_ptr<BubbleGameContext> m_gameContext;
    std::unique_ptr<BubbleGameTarget> m_gameTarget;
    BoosterManager* m_boosterManager = nullptr;
    std::unique_ptr<BoosterController> m_boosterController;
    /// The buy booster panel, the shop and the energy-full hints; none headless.
    IBoosterScene* m_boosterScene = nullptr;
    /// The shot's flight.
    BubbleMovement* m_bubbleMovement = nullptr;
    /// The aim preview: the shot's path, its ghost and the cells it reaches; may be null.
    PhysicsIndicatorController* m_physicsIndicatorController = nullptr;
    CollectAttachedBubbleController* m_collectAttachedBubbleController = nullptr;
    Engine::GameObject* m_comboView = nullptr;
    std::unique_ptr<LevelStatistic> m_levelStatistic;
    std::unique_ptr<InGameCollectionStatistic> m_inGameCollectionStatistic;
    Engine::Event<> m_onGameResetEvent;
    float m_aimDuration = 0.0f;
    bool m_isEnergyBoosterFullOnce = false;
    bool m_isEnergyBoosterFullTutorialShow = false;
    bool m_isFiveBubblesLeftHint = false;
    MainCharacter* m_mainCharacter = nullptr;
    std::unique_ptr<GameModeContext> m_gameModeContext;
    SaveAliceManager* m_saveAliceManager = nullptr;
    Engine::Event<float> m_onPlayingTickEvent;
    RescuedBirdManager* m_rescuedBirdManager = nullptr;
    /// The display, effects and app services around the controller; the null scene when unset.
    ILevelScene* m_scene = nullptr;
    /// Analytics, ads and live features; the real services when unset.
    ILevelServices* m_services = nullptr;
    /// The board loading of the latest start.
    std::unique_ptr<LoadLevelToBoard> m_loadLevelToBoard;

private:
    /// The start under way, and the one asked for meanwhile that follows it.
    Engine::RoutineHandle m_startRoutine;
    std::shared_ptr<BubbleGameStartParam> m_heldStart;
    /// The leave for the map under way.
    Engine::RoutineHandle m_leaveRoutine;

protected:
    void Awake() override;
    void Start() override;
    /// The per-frame tick.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Routines of the level start; the start sequence and the board loading.
    Engine::Routine StartGamesCo(std::shared_ptr<BubbleGameStartParam> startParam);
    void BeginStart(const std::shared_ptr<BubbleGameStartParam>& startParam);
    Engine::Routine StartAfterSetup(std::shared_ptr<BubbleGameStartParam> startParam);
    virtual Engine::Routine GameStartCo();
    Engine::Routine ShowSpecialOfferCo();
    Engine::Routine RandomBoosterChoiceCo();
    Engine::Routine RewardColorBubbleCo(int bubbleCount);
    Engine::Routine RewardFireElfCo(int fireElfCount);
    Engine::Routine UnlockSuperShooterCo();
    Engine::Routine RewardBoosterCo(std::vector<BubbleDef> boosterList);
    Engine::Routine ShowStartupTutorialCo();
    /// Nothing to do: ends at once.
    Engine::Routine EnableCollectItemGameActivityCo();
    void CheckTimeout();
    /// The aim preview of the shot ready to fire.
    virtual void ShowAimPreview(Engine::Vector2 dir, bool show, const BubbleDef* readyShot);
    /// Starts the energy-full tutorial once its booster is full and the level is calm.
    void CheckEnergyBoosterFullTutorial();
    Engine::Routine ShowEnergyBoosterFullTutorialCo();
    Engine::Routine PlayerWantToWatchVideoForBubblesCo();
    /// A step of a sequence (the start, the loss) that the scene has no part for: written to the log the first time.
    static void LogSkippedStepOnce(const char* step, const char* sequence = "Level start");
    /// Opens the coin shop and waits until it is closed.
    Engine::Routine VisitShopCo();
    static inline std::set<std::string> s_skippedStepsLogged;

private:
    ILevelScene& scene() const;
    /// The layout chain that follows every stage layout.
    void LayoutChain();

    /// The retry count as the last start left it; a start that finds it raised is a retry.
    int32_t m_retryCountAtLastStart = 0;
    Engine::ListenerId m_resizeListener = 0;
    Engine::ListenerId m_aimListener = 0;
};

}  // namespace Morvu::BubbleGameNS
