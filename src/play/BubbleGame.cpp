/*
 * Runs a bubble level from scene set-up to play and links the board with the turret, boosters,
 * target and presentation. Start launches SetupRoutine, which builds the stage and raises
 * gameIsSetup; StartGame then queues or runs a start, which waits for that flag, resets the
 * previous level, resolves the new definition and hands over to GameStartCo. The shared
 * BubbleGameContext flags decide what runs: a resize is ignored before set-up ends, and shots and
 * the timeout need a started, unpaused, uncompleted level. Most collaborators are optional and
 * checked before use, while the presentation falls back to a null scene.
 */
#include "play/BubbleGame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "core/FileIoUtility.h"
#include "core/LevelManager.h"
#include "core/LevelStatus.h"
#include "core/PlatformSupport.h"
#include "data/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame_BoosterController.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleMovement.h"
#include "play/CollectAttachedBubbleController.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/InGameCollectionStatistic.h"
#include "play/LevelStatistic.h"
#include "play/LoadLevelToBoard.h"
#include "play/MainCharacter.h"
#include "play/PlayerAimInput.h"
#include "play/SaveAliceLevelManager.h"
#include "play/SaveAliceManager.h"

namespace Morvu::BubbleGameNS {

namespace {
/// A level item around a definition the registry does not hold; it owns its fresh status.
struct TemporaryLevelItem : LevelItemData {
    // PrepareLevel points the base's status at this member, so the status lives exactly as long as
    // the item.
    LevelStatus ownStatus;
};

/// The item of a registered level, held without owning it (the registry keeps it).
std::shared_ptr<LevelItemData> Borrow(LevelItemData* item) { return std::shared_ptr<LevelItemData>(item, [](LevelItemData*) {}); }

/// The stage camera's draw order once a level is shown.
constexpr float kOpenScreenCameraDepth = 10.0f;
}  // namespace

BubbleGame::BubbleGame()
    : m_gameContext(std::make_unique<BubbleGameContext>()),
      m_gameTarget(std::make_unique<BubbleGameTarget>(this)),
      m_boosterController(std::make_unique<BoosterController>()),
      m_levelStatistic(std::make_unique<LevelStatistic>()),
      m_inGameCollectionStatistic(std::make_unique<InGameCollectionStatistic>()),
      m_gameModeContext(std::make_unique<GameModeContext>()) {}

// Both registrations are cleared for this object alone, so a newer level that has registered
// itself meanwhile keeps its place.
BubbleGame::~BubbleGame() {
    if (s_sceneObject == this) s_sceneObject = nullptr;
    IBubbleLevel::ClearCurrent(this);
}

// Null when no scene object is set or when it is of another type.
BubbleGame* BubbleGame::Instance() { return dynamic_cast<BubbleGame*>(s_sceneObject); }

// Callers need no null check: without a presentation the calls go to the shared null scene.
ILevelScene& BubbleGame::scene() const { return m_scene != nullptr ? *m_scene : ILevelScene::Null(); }

// Registers in Awake, ahead of Start, so other components can find the level through either static
// entry.
void BubbleGame::Awake() {
    s_sceneObject = this;
    IBubbleLevel::SetCurrent(this);
}

// The listeners capture this, so OnDestroy has to remove them before the object goes. The first
// set-up uses the Classic layout; a level of another mode runs the set-up again from
// StartAfterSetup.
void BubbleGame::Start() {
    m_resizeListener = Engine::Display::s_onResize.Add([this](int, int) { OnScreenResized(); });
    m_aimListener = InputData::s_onAimEvent.Add([this](InputData& input) { OnPlayerAim(input); });
    m_boosterController->Init(this);
    if (m_comboView != nullptr) m_comboView->SetActive(false);
    StartRoutine(SetupRoutine(BubbleGameModeType::Classic));
}

// A listener id of 0 means not subscribed. Resetting the ids keeps a repeated call from removing a
// listener twice.
void BubbleGame::OnDestroy() {
    if (m_resizeListener != 0) Engine::Display::s_onResize.Remove(m_resizeListener);
    m_resizeListener = 0;
    if (m_aimListener != 0) InputData::s_onAimEvent.Remove(m_aimListener);
    m_aimListener = 0;
    if (s_sceneObject == this) s_sceneObject = nullptr;
    IBubbleLevel::ClearCurrent(this);
}

void BubbleGame::OnDisable() {}

Board* BubbleGame::m_board() const { return m_boardManager != nullptr ? m_boardManager->m_board : nullptr; }

BoardScroller* BubbleGame::StageBoardScroller() const {
    return m_boardManager != nullptr ? m_boardManager->m_boardScroller : nullptr;
}

float BubbleGame::TurretDesignHeight() const { return m_turret != nullptr ? m_turret->m_designHeight : 0.0f; }

// The stage copies the bounds after the scene has laid out its bar; read earlier, they would
// describe the former layout.
void BubbleGame::SetupTopBar(const GameModeContext& layoutContext, const Engine::Bounds& worldBounds,
                             float topBarHeightWorld, float topPaddingWorld) {
    scene().SetupTopBar(layoutContext, worldBounds, topBarHeightWorld, topPaddingWorld);
    // The board rests under the top bar with or without a presentation.
    if (m_stage != nullptr) m_stage->m_topBarWorldBounds = scene().TopBarBounds();
}

// Set-up.

void BubbleGame::InitialLayout(BubbleGameModeType targetGameModeType) {
    if (targetGameModeType == BubbleGameModeType::SaveAlice) {
        if (m_saveAliceManager == nullptr) {
            Engine::Transform* parent = scene().TopBarMaxHeightTransform();
            m_saveAliceManager = SaveAliceManager::Create(parent != nullptr ? parent : &transform());
            m_saveAliceManager->m_bubbleGame = this;
        }
    } else if (m_saveAliceManager != nullptr) {
        Engine::Destroy(m_saveAliceManager->gameObject());
        // Cleared at once, because the null checks elsewhere would otherwise let a destroyed
        // manager through.
        m_saveAliceManager = nullptr;
    }
    scene().InitialLayout(*m_gameModeContext, targetGameModeType);
}

// Builds the stage for one mode in steps spread over several frames. gameIsSetup is false from the
// start to the last line, which holds back StartAfterSetup and makes OnScreenResized return early.
// It runs again when a level needs another mode, so its steps must bear repeating.
Engine::Routine BubbleGame::SetupRoutine(BubbleGameModeType targetGameModeType) {
    InitialLayout(targetGameModeType);
    m_gameContext->gameIsSetup = false;
    co_await Engine::NextFrame();

    // The physics scene is requested only if it is neither present, loading nor loaded, so a
    // repeated set-up does not load a second copy.
    if (BoardPhysicsScene::s_sceneObject == nullptr && !Engine::SceneManager::IsSceneLoading(BoardPhysicsScene::kSceneName) &&
        !Engine::SceneManager::IsSceneLoaded(BoardPhysicsScene::kSceneName))
        Engine::SceneManager::LoadSceneAsync(BoardPhysicsScene::kSceneName);
    // The stage stays hidden while it is built; OpenScreen turns the camera on again.
    if (m_stage != nullptr && m_stage->m_camera != nullptr) m_stage->m_camera->gameObject()->SetActive(false);
    m_gameTarget->m_bubbleGame = this;

    co_await Engine::WaitUntil([this] { return scene().IsAppInitCompleted(); });

    // Without a stage the build is skipped and the routine goes on. With one, the radii below are
    // read after the build has completed.
    if (m_stage != nullptr) {
        m_stage->BuildStage(*this, *m_gameModeContext);
        co_await Engine::WaitUntil([this] { return m_stage->m_isBuildCompleted; });
    }
    if (const Board* board = m_board()) {
        // The inner and fireball radii are shares of the board's cell radius, so a board with
        // cells twice as large doubles both.
        m_gameContext->cellRadius = board->m_cellRadius;
        m_gameContext->cellInnerRadius = kCellInnerRadiusShare * board->m_cellRadius;
        m_gameContext->fireBallRadius = kFireBallRadiusShare * board->m_cellRadius;
    }

    co_await Engine::NextFrame();
    co_await Engine::NextFrame();

    LayoutChain();

    // Loading was only requested above, so the flag waits until the physics scene's object has
    // registered itself.
    co_await Engine::WaitUntil([] { return BoardPhysicsScene::s_sceneObject != nullptr; });
    m_gameContext->gameIsSetup = true;
}

// Places the parts that depend on each other, for set-up and resize alike. The turret comes before
// the drop floor, which is set from the position of turret slot 0; in the reverse order the floor
// would follow the old slot.
void BubbleGame::LayoutChain() {
    if (m_boardManager != nullptr) m_boardManager->SetupLayout();
    if (m_turret != nullptr) m_turret->SetupLayout();
    if (m_bubbleSystem != nullptr && m_bubbleSystem->m_bubbleDropManager != nullptr && m_turret != nullptr)
        m_bubbleSystem->m_bubbleDropManager->SetupFloor(m_turret->GetSlotPosition(0));
    scene().SetupUI();
    scene().SetupSideWallUI();
    if (m_mainCharacter != nullptr) m_mainCharacter->Layout();
    if (m_stage != nullptr) scene().LayoutAlarm(*m_stage);
}

// Lays the screen out again without losing the board's scroll. The offset has to be taken before
// RelayoutForScreen moves row 0: with row 0 at y 2 and the board at 5 it is 3, and if row 0 then
// lands at 1 the board goes to 4. Without a stage, or before set-up is through, nothing is done.
void BubbleGame::OnScreenResized() {
    if (!m_gameContext->gameIsSetup || m_stage == nullptr) return;
    Board* board = m_board();
    BoardScroller* scroller = StageBoardScroller();
    // Where the board stands relative to its row 0, so that it keeps its rows when the stage moves.
    const float offsetFromZeroRow =
        board != nullptr && board->m_boardTransform != nullptr
            ? board->m_boardTransform->position().y - m_stage->m_zeroRowWorldPositionY
            : 0.0f;
    scene().InitialLayout(*m_gameModeContext, m_gameModeContext->currentGameModeType);
    m_stage->RelayoutForScreen(*this, *m_gameModeContext);
    LayoutChain();
    if (board != nullptr && board->m_boardTransform != nullptr) {
        // Only y is put back; x and z keep what the new layout gave them.
        Engine::Vector3 position = board->m_boardTransform->position();
        position.y = m_stage->m_zeroRowWorldPositionY + offsetFromZeroRow;
        board->m_boardTransform->setPosition(position);
    }
    // Walls and focus are renewed here only for a level already in play.
    if (m_gameContext->gameIsStarted) {
        m_stage->SetupWall(*this);
        if (scroller != nullptr) scroller->RequestFocusTargetView();
    }
}

// Starting a level.

void BubbleGame::OnSceneShow(const GameStartParamPtr& param) {
    auto startParam = std::dynamic_pointer_cast<BubbleGameStartParam>(param);
    if (startParam == nullptr) {
        Engine::Log::Error("BubbleGame: a level needs its start parameters");
        return;
    }
    StartGame(std::move(startParam));
}

// Runs the start now or holds it. There is a single held slot: of several requests made during one
// start, the last replaces the others.
void BubbleGame::StartGame(std::shared_ptr<BubbleGameStartParam> startParam) {
    if (startParam == nullptr) {
        Engine::Log::Error("BubbleGame.StartGame: no start parameters");
        return;
    }
    // A start in the middle of another, before that one's level is in play, would pull the level and the
    // board loading from under it.
    if (m_startRoutine.IsRunning() && !m_gameContext->gameIsStarted) {
        // The index counts from 0 and the log from 1, so index 0 reads as level 1.
        Engine::Log::Info("Level " + std::to_string(startParam->levelName.index() + 1) +
                          " starts once the start under way is through");
        m_heldStart = std::move(startParam);
        return;
    }
    // A start that runs at once drops a request held earlier, which would otherwise follow it.
    m_heldStart = nullptr;
    m_startRoutine = StartRoutine(StartGamesCo(std::move(startParam)));
}

// Carries out one start after another until no request is held. The parameters are moved into
// StartAfterSetup, then refilled from the held slot, which is emptied in the same step so that a
// request runs once.
Engine::Routine BubbleGame::StartGamesCo(std::shared_ptr<BubbleGameStartParam> startParam) {
    while (startParam != nullptr) {
        BeginStart(startParam);
        co_await StartAfterSetup(std::move(startParam));
        startParam = std::exchange(m_heldStart, nullptr);
        // The level just started has set play going; lowering the flag makes StartGame hold
        // further requests while the next start is under way.
        if (startParam != nullptr) m_gameContext->gameIsStarted = false;
    }
}

// Fills the context from the parameters before the first wait, so the level name and start
// parameters are there for the steps that follow.
void BubbleGame::BeginStart(const std::shared_ptr<BubbleGameStartParam>& startParam) {
    BubbleGameContext& context = *m_gameContext;
    context.ResetState();
    // A retry raises the count just before it starts the level again; any other start begins a new count.
    if (context.retryCount <= m_retryCountAtLastStart) context.retryCount = 0;
    // Example: if the last start stored 1 and a retry raises the count to 2, the 2 is kept and
    // stored. Another start that still finds 2 is no retry and sets the count to 0.
    m_retryCountAtLastStart = context.retryCount;
    // This writes to the shared parameter object, so the caller's copy of the pointer sees the
    // change too.
    if (!startParam->levelName.IsValid()) startParam->gameModeType = BubbleGameModeType::Classic;
    context.preBoosters.insert(context.preBoosters.end(), startParam->preBoosters.begin(), startParam->preBoosters.end());
    context.preBoostersByVideo.insert(context.preBoostersByVideo.end(), startParam->preBoostersByVideo.begin(),
                                      startParam->preBoostersByVideo.end());
    context.coinToPlay = startParam->coinToPlay;
    context.levelName = startParam->levelName;
    context.canNotRetry = startParam->canNotRetry;
    context.startParam = startParam;
    OnSceneStart();
}

// Takes the shared pointer by value, which keeps the parameters alive across the waits.
Engine::Routine BubbleGame::StartAfterSetup(std::shared_ptr<BubbleGameStartParam> startParam) {
    co_await Engine::WaitUntil([this] { return m_gameContext->gameIsSetup; });
    // This may rewrite the mode in the same parameter object, so it has to run before the mode is
    // read below.
    UpdateSaveAliceLevel();
    const BubbleGameModeType target =
        startParam->gameModeType == BubbleGameModeType::None ? BubbleGameModeType::Classic : startParam->gameModeType;
    GameModeContext& mode = *m_gameModeContext;
    if (startParam->gameModeType == BubbleGameModeType::SaveAlice) {
        mode.infinityAmmo = startParam->infinityAmmo;
        mode.countDownStartTimeInSeconds = startParam->countDownStartTimeInSeconds;
        mode.canRevive = false;
    } else {
        // Set explicitly, so that endless ammo or a countdown from an earlier SaveAlice level does
        // not carry over.
        mode.infinityAmmo = false;
        mode.countDownStartTimeInSeconds = 0;
        mode.canRevive = true;
    }
    scene().PlayMusic(target);

    // A change of mode rebuilds the stage, and waits until the fade to black has ended so that the
    // rebuild happens behind it.
    if (mode.currentGameModeType != target) {
        scene().StartBlackFadeIn();
        co_await Engine::WaitWhile([this] { return scene().IsBlackFading(); });
        co_await SetupRoutine(target);
    }
    // The reset comes first because it releases the level item that PrepareLevel then fills.
    ResetGame();
    PrepareLevel();
    co_await GameStartCo();
}

// Turns a start into a SaveAlice start when its level belongs to that group, taking ammo and time
// from the level's definition. An invalid name, a main-group level or a missing definition leaves
// the parameters as given.
void BubbleGame::UpdateSaveAliceLevel() {
    BubbleGameStartParam* param = m_gameContext->startParam.get();
    const LevelName levelName = m_gameContext->levelName;
    if (param == nullptr || !levelName.IsValid() || levelName.IsMainGroup()) return;
    const SaveAliceLevelManager* rescue = SaveAliceLevelManager::Instance();
    if (rescue == nullptr || !rescue->IsSaveAliceLevel(levelName)) return;
    const SaveAliceLevelDef::LevelDef* def = rescue->GetLevelDef(levelName.index());
    if (def == nullptr) return;
    param->gameModeType = BubbleGameModeType::SaveAlice;
    param->infinityAmmo = def->infinityAmmo;
    param->countDownStartTimeInSeconds = def->timeInSeconds;
}

// Returns the parts to their state before a level. It keeps the level name and start parameters in
// the context, as PrepareLevel reads them next.
void BubbleGame::ResetGame() {
    scene().ResetHud();
    if (m_boosterManager != nullptr) m_boosterManager->ResetState();
    m_boosterController->ResetState();
    if (m_bubbleSystem != nullptr && m_bubbleSystem->m_bubbleDropManager != nullptr)
        m_bubbleSystem->m_bubbleDropManager->ResetState();
    if (m_boardManager != nullptr) m_boardManager->ResetBoard();
    if (m_turret != nullptr) m_turret->ResetState();
    m_gameTarget->ResetState();
    if (m_bubbleSystem != nullptr) m_bubbleSystem->ResetState();
    if (Board* board = m_board()) board->m_bubbleRemoveVersion = 0;
    // Listeners run after the board, turret, target and bubble system are reset, but before the
    // tutorials, the SaveAlice manager and the alarm are.
    m_onGameResetEvent.Invoke();
    m_aimDuration = 0.0f;
    m_gameContext->levelItem.reset();
    scene().ResetTutorials();
    scene().ResetFiveBubblesLeftHint();
    m_isFiveBubblesLeftHint = false;
    if (m_saveAliceManager != nullptr) m_saveAliceManager->ResetState();
    scene().ResetAlarm();
    m_isEnergyBoosterFullOnce = false;
    m_isEnergyBoosterFullTutorialShow = false;
}

// Finds the definition in three steps: the registered level, then the one carried by the start
// parameters, then the debug level. The last two are wrapped in a temporary item with its own
// status, so later code can read a level item in every case; its definition may still be null if
// all three fail.
void BubbleGame::PrepareLevel() {
    BubbleGameContext& context = *m_gameContext;
    if (context.levelName.IsValid()) {
        if (LevelManager* levels = LevelManager::Instance())
            if (LevelItemData* item = levels->GetLevel(context.levelName)) context.levelItem = Borrow(item);
        if (Player* player = Player::Instance()) PlatformSupport::Instance().SetLevel(player->GetPlayerLevel());
    }
    // A registered item without a definition does not end the search; the temporary item replaces
    // it.
    if (context.levelDef() != nullptr) return;
    std::shared_ptr<LevelDef> def = context.startParam != nullptr ? context.startParam->levelDef : nullptr;
    if (def == nullptr) def = GetDebugLevel();
    auto item = std::make_shared<TemporaryLevelItem>();
    item->levelName = context.levelName;
    item->levelDef = std::move(def);
    item->status = &item->ownStatus;
    context.levelItem = std::move(item);
}

// A readable level file in the persistent data folder wins. If it is absent or does not parse, the
// first registered level, group 0 and index 0, is used, and null is returned if that has no bubble
// level definition.
std::shared_ptr<BubbleLevelDef> BubbleGame::GetDebugLevel() {
    const std::string path = Engine::Paths::Combine(Engine::Paths::persistentDataPath(), kDebugLevelFileName);
    Engine::Log::Info("Get From Android " + path);
    if (std::optional<std::string> text = FileIoUtility::ReadFileAsString(path, false))
        if (auto level = BubbleLevelDef::FromJsonText(*text, path)) return level;
    LevelManager* levels = LevelManager::Instance();
    LevelItemData* first = levels != nullptr ? levels->GetLevel(LevelName(0, 0)) : nullptr;
    return first != nullptr ? std::dynamic_pointer_cast<BubbleLevelDef>(first->levelDef) : nullptr;
}

// A fixed seed overrides everything. A registered level derives its seed from the play count, so
// the same count gives the same seed, and the sequence repeats: counts 0 and kLevelSeedCycle both
// give kLevelSeedBase. Without a valid name or a status the seed is random.
void BubbleGame::SetupSeed() {
    BubbleGameContext& context = *m_gameContext;
    if (s_fixedLevelSeed)
        context.levelSeed = *s_fixedLevelSeed;
    else if (context.levelName.IsValid() && context.levelItem != nullptr && context.levelItem->status != nullptr)
        context.levelSeed = context.levelItem->status->playCount % kLevelSeedCycle + kLevelSeedBase;
    else
        context.levelSeed = Engine::Random::Range(1, 10000);
}

// The black theme hides the bottom bar and takes the TopBar layer out of the stage camera's view.
void BubbleGame::SetupTheme() {
    const bool visible = !m_gameContext->isBlackTheme() && m_gameModeContext->boosterBarRequiredRatio > 0.0f;
    SetBottomBarVisiblity(visible);
    if (m_stage != nullptr && m_stage->m_camera != nullptr) {
        const int topBarLayer = Engine::LayerMask::NameToLayer("TopBar");
        // Starts with every layer on and clears one bit: a layer index of 5 would clear bit 5,
        // value 32. A negative index, meaning no such layer, is skipped because it cannot be used
        // as a shift.
        int mask = ~0;
        if (m_gameContext->isBlackTheme() && topBarLayer >= 0) mask &= ~(1 << topBarLayer);
        m_stage->m_camera->setCullingMask(mask);
    }
}

void BubbleGame::SetBottomBarVisiblity(bool visible) {
    if (m_boosterManager != nullptr) m_boosterManager->SetBarVisibility(visible);
    scene().SetBottomBarVisibility(visible);
}

// The depth is set before the camera is switched on, so its first picture is already drawn in the
// right order, and then the black cover fades out.
void BubbleGame::OpenScreen() {
    if (m_stage != nullptr && m_stage->m_camera != nullptr) {
        m_stage->m_camera->setDepth(kOpenScreenCameraDepth);
        m_stage->m_camera->gameObject()->SetActive(true);
    }
    scene().StartBlackFadeOut();
}

// Per frame and the end of a level.

void BubbleGame::Update() {
    // A reference, not a copy: flags changed by the ticks below are seen by the later checks of
    // the same frame.
    const BubbleGameContext& context = *m_gameContext;
    if (m_bubbleSystem != nullptr) m_bubbleSystem->Tick(context.gameIsStarted, context.gameIsSetup);
    scene().TickHud(context.gameIsStarted, context.gameIsSetup);
    if (context.gameIsStarted && !context.gameIsPaused) m_onPlayingTickEvent.Invoke(Engine::Time::deltaTime());
    CheckEnergyBoosterFullTutorial();
    CheckTimeout();
}

// Ends a SaveAlice level whose time has run out, but not while a shot moves or the bubble system
// is working. What the last shot sets off is thus played through before the loss begins.
void BubbleGame::CheckTimeout() {
    const BubbleGameContext& context = *m_gameContext;
    if (m_gameModeContext->currentGameModeType != BubbleGameModeType::SaveAlice) return;
    if (!context.gameIsStarted || context.gameIsPaused || context.gameIsCompleted) return;
    if (m_bubbleMovement != nullptr && m_bubbleMovement->m_isMoving)
        return;
    if (m_bubbleSystem != nullptr && m_bubbleSystem->IsBusy()) return;
    if (m_saveAliceManager == nullptr || !m_saveAliceManager->IsTimeout()) return;
    StartRoutine(LoseCo(false));
}

// One working part is enough: the bubble system, the shot's movement or the turret.
bool BubbleGame::IsBusy() const {
    if (m_bubbleSystem != nullptr && m_bubbleSystem->IsBusy()) return true;
    if (m_bubbleMovement != nullptr && m_bubbleMovement->IsRunning())
        return true;
    return m_turret != nullptr && m_turret->IsBusy();
}

// Looks at the level's flags alone; a caller that must also wait for running effects needs IsBusy.
bool BubbleGame::CanTurretShootBubble() const {
    const BubbleGameContext& context = *m_gameContext;
    return context.gameIsStarted && !context.gameIsPaused && !context.gameIsCompleted;
}

// Scene start and stop.

void BubbleGame::OnSceneStart() {
    if (s_sceneIsStarted) return;
    s_sceneIsStarted = true;
    setEnabled(true);
    scene().SetBackgroundActive(true);
    if (m_aimInput != nullptr) m_aimInput->gameObject()->SetActive(true);
    if (auto* physics = BoardPhysicsScene::Instance()) physics->gameObject()->SetActive(true);
    if (s_onSceneStartEvent.HasListeners()) s_onSceneStartEvent.Invoke();
}

// Undoes OnSceneStart and also switches the stage camera off, which OpenScreen turns on for the
// next level.
void BubbleGame::OnSceneStop() {
    if (m_stage != nullptr && m_stage->m_camera != nullptr) m_stage->m_camera->gameObject()->SetActive(false);
    scene().SetBackgroundActive(false);
    scene().SetBlackLoadingActive(false);
    if (m_aimInput != nullptr) m_aimInput->gameObject()->SetActive(false);
    // The bar draws on a canvas of its own, which no camera hides; the next level's theme shows it again.
    if (m_boosterManager != nullptr) m_boosterManager->SetBarVisibility(false);
    if (auto* physics = BoardPhysicsScene::Instance()) physics->gameObject()->SetActive(false);
    setEnabled(false);
    // A held request is dropped here, so that it does not start a level after the scene has been
    // left.
    m_heldStart = nullptr;
    // Listeners run while the started flag is still up, so an OnSceneStart called from one of them
    // returns without effect.
    if (s_onSceneStopEvent.HasListeners()) s_onSceneStopEvent.Invoke();
    s_sceneIsStarted = false;
    if (m_mainCharacter != nullptr) m_mainCharacter->gameObject()->SetActive(false);
    scene().RemoveAllRescuedBirds();
}

// The level as the board sees it.

void BubbleGame::StartShotFlight(PlayerBubbleInfo& playerBubble, Engine::Vector2 direction) {
    if (m_bubbleMovement != nullptr) m_bubbleMovement->StartMove(playerBubble, direction);
}

ShootBubbleQueue* BubbleGame::GetShootBubbleQueue() const {
    return m_turret != nullptr ? m_turret->m_shootBubbleQueue : nullptr;
}

// Reports 0 without a turret, the same as a turret whose supply is used up.
int BubbleGame::GetShotCount() const { return m_turret != nullptr ? m_turret->GetBubbleCount() : 0; }

void BubbleGame::TickTurret() {
    if (m_turret != nullptr) m_turret->Tick();
}

void BubbleGame::OnBoardColorChanged() {
    if (m_turret != nullptr) m_turret->OnBoardColorChanged();
}

// Changes the supply by one bubble per call, upwards when add is true and downwards otherwise.
void BubbleGame::ChangeShotSupply(bool add) {
    if (m_turret == nullptr) return;
    if (add)
        m_turret->RewardPlayerWithBubble(1);
    else
        m_turret->PunishPlayerWithBubble(1);
}

bool BubbleGame::IsTargetCompleted() const { return m_gameTarget != nullptr && m_gameTarget->m_isTargetCompleted; }

bool BubbleGame::IsCollectTarget() const {
    return m_gameTarget != nullptr && m_gameTarget->m_targetType == BubbleGameTargetType::Collect;
}

// The pointer leads into the target's own optional, so use it at once rather than keep it across a
// reset of the target.
const BubbleDef* BubbleGame::GetTargetBubbleDef() const {
    return m_gameTarget != nullptr && m_gameTarget->m_targetBubbleDef.has_value() ? &*m_gameTarget->m_targetBubbleDef
                                                                                  : nullptr;
}

void BubbleGame::CheckTargetCompleted() { m_gameTarget->CheckTargetCompleted(); }

void BubbleGame::TriggerTargetChanged() { m_gameTarget->TriggerTargetChanged(); }

// False also covers a missing booster manager, so the caller can treat the bubble as not collected
// in both cases.
bool BubbleGame::CollectDroppedBubble(OnBoardBubble& bubble) {
    return m_boosterManager != nullptr && m_boosterManager->CollectBubble(bubble);
}

void BubbleGame::UpdateComboRewardBooster(bool grow) {
    if (m_boosterManager != nullptr) m_boosterManager->UpdateComboRewardBooster(grow);
}

void BubbleGame::CollectOnBoardBubble(const BubbleDef& def) {
    if (m_inGameCollectionStatistic != nullptr) m_inGameCollectionStatistic->CollectOnBoardBubble(def);
}

void BubbleGame::CollectAttachedBubble(OnBoardBubble& bubble) {
    if (m_collectAttachedBubbleController != nullptr) m_collectAttachedBubbleController->CollectAttachedBubble(bubble);
}

void BubbleGame::RemoveAttachedBubble(OnBoardBubble& bubble) {
    if (m_collectAttachedBubbleController != nullptr) m_collectAttachedBubbleController->RemoveAttachedBubble(bubble);
}

void BubbleGame::ResetAttachedBubbles() {
    if (m_collectAttachedBubbleController != nullptr) m_collectAttachedBubbleController->ResetState();
}

}  // namespace Morvu::BubbleGameNS
