/*
 * Assembles a small playable scene by hand and drives rounds in it frame by frame, recording what
 * becomes of the bubbles. The constructor builds and wires the components, LoadLevel fills the
 * board and waits for it to settle, and a shot is then fired and set down on a chosen cell without
 * simulating its flight. Step advances the engine by one frame and then compares the board with
 * the traces, so frames run in any other way leave events unseen until the next Step. Views hold
 * pointers to shot definitions kept in a static store, which is emptied only after the runtime has
 * shut down.
 */
#include "support/BoardScene.h"

#include <algorithm>
#include <deque>

#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleFinder.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleScoreController.h"
#include "board/BubbleSystem.h"
#include "board/OnBoardBubble.h"
#include "board/PhysicsLayerSettings.h"
#include "core/LevelItemData.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "play/CollectAttachedBubbleController.h"
#include "play/ShootBubbleQueue.h"
#include "play/Stage.h"
#include "shell/BubbleSceneManager.h"
#include "view/BubbleFactory.h"
#include "view/BubbleHud.h"
#include "view/BubbleSpringPointForce.h"
#include "view/BubbleView.h"
#include "view/EffectManager.h"
#include "view/TopBarUI.h"
#include "view/UIScoreProgressBar.h"
#include "view/UITopProgressBarStar.h"

namespace TestSupport {

using namespace Morvu::BubbleGameNS;
using Engine::GameObject;
using Engine::Vector2Int;
using Engine::Vector3;

namespace {
// The stage: 11 units wide and 18 high around the origin, screen row 0 at y = -6, the turret at y = -7.5 and
// a top bar 1.5 units high.
constexpr float kStageWidth = 11.0f;
constexpr float kStageHeight = 18.0f;
constexpr float kZeroRowY = -6.0f;
constexpr float kTurretY = -7.5f;
constexpr float kTopBarHeight = 1.5f;
constexpr int kStarMarks = 3;

// The definitions of the shots fired, kept for as long as their views may read them.
std::deque<BubbleDef>& ShotDefs() {
    // A deque does not move its elements when one is added at the end, so the address handed to an
    // earlier view stays valid while more shots are fired.
    static std::deque<BubbleDef> defs;
    return defs;
}
}  // namespace

// The count, frame and running flag are taken before the base method runs, so they show the state
// at the moment of completion and not what the base method makes of it.
void TestBubbleGame::OnRoundCompleted() {
    ++m_roundCompletedCount;
    m_roundCompletedFrame = Engine::Time::frameCount();
    m_wasRunningWhenCompleted = m_bubbleSystem->m_context.isRunning;
    BubbleGame::OnRoundCompleted();
}

// Returns false without counting while collecting is switched off, so the count covers only
// bubbles this double has accepted.
bool TestBoosterManager::CollectBubble(OnBoardBubble&) {
    if (!m_collects) return false;
    ++m_collectedCount;
    return true;
}

BoardScene::BoardScene(uint32_t seed) {
    Engine::RuntimeOptions options;
    options.manualDelta = kFrameTime;
    options.randomSeed = seed;
    Engine::Runtime::Init(options);
    m_dataFolder = std::make_unique<TempDataFolder>();
    // The cell count is static and may have been changed by an earlier test. It is set before
    // Build because the board is initialised there, and 11 matches the stage's width in units.
    Board::SetCellNumberInRow(11);
    Build();
}

BoardScene::~BoardScene() {
    // Shutting down first ends the views before the definitions they point to are cleared. The
    // data folder goes last, when the runtime can no longer use it.
    Engine::Runtime::Shutdown();
    ShotDefs().clear();
    m_dataFolder.reset();
}

void BoardScene::Build() {
    PhysicsLayerSettings::Apply();
    Engine::Physics2D::RegisterPhysicsScene(BoardPhysicsScene::kSceneName);
    Engine::SceneManager::Register(BoardPhysicsScene::kSceneName, [](Engine::Scene&) {
        GameObject* root = GameObject::Create("BoardPhysicsScene");
        auto* physics = root->AddComponent<BoardPhysicsScene>();
        physics->boardTransform = &GameObject::Create("Board", &root->transform())->transform();
        physics->wallTransform = &GameObject::Create("Walls", &root->transform())->transform();
    });
    Engine::SceneManager::EnsureActiveScene();
    Engine::SceneManager::LoadSceneAsync(BoardPhysicsScene::kSceneName);
    // The load was only requested above. This frame lets it finish, so the physics scene is there
    // before the game's components are made.
    Engine::Runtime::Frame();

    GameObject* gameObject = GameObject::Create("BubbleGame");
    game = gameObject->AddComponent<TestBubbleGame>();
    stage = gameObject->AddComponent<Stage>();
    stage->m_worldBounds = Engine::Bounds({0, 0, 0}, {kStageWidth, kStageHeight, 0});
    // A bar's height is taken off at both ends: 18 - 2 * 1.5 = 15, so the board area runs from y =
    // -7.5, the turret's height, to y = 7.5, the lower edge of the top bar.
    stage->m_boardWorldBounds = Engine::Bounds({0, 0, 0}, {kStageWidth, kStageHeight - kTopBarHeight * 2, 0});
    stage->m_zeroRowWorldPositionY = kZeroRowY;
    game->m_stage = stage;

    GameObject* hudObject = GameObject::Create("Hud", &gameObject->transform());
    auto* hud = hudObject->AddComponent<BubbleHud>();
    auto* topBar = hudObject->AddComponent<TopBarUI>();
    topBar->SetupTopBar(nullptr, stage->m_worldBounds, kTopBarHeight, 0.0f);
    hud->m_topUI = topBar;
    GameObject* barObject = GameObject::Create("ScoreBar", &hudObject->transform());
    barObject->transform().setPosition({0, 8.25f, 0});
    starBar = barObject->AddComponent<UIScoreProgressBar>();
    for (int i = 0; i < kStarMarks; ++i) {
        GameObject* mark = GameObject::Create("Star", &barObject->transform());
        // Spaces the marks two units apart around the bar's centre: indexes 0, 1 and 2 give x =
        // -2, 0 and 2.
        mark->transform().setLocalPosition({-2.0f + 2.0f * static_cast<float>(i), 0, 0});
        auto* star = mark->AddComponent<UITopProgressBarStar>();
        star->m_starImage = mark->AddComponent<Engine::SpriteRenderer>();
        starBar->m_stars.push_back(star);
    }
    topBar->m_scoreProgressbar = starBar;
    game->m_hud = hud;

    GameObject* turretObject = GameObject::Create("Turret", &gameObject->transform());
    turretObject->transform().setPosition({0, kTurretY, 0});
    turret = turretObject->AddComponent<BubbleTurret>();
    shootQueue = turretObject->AddComponent<ShootBubbleQueue>();
    turret->m_shootBubbleQueue = shootQueue;
    game->m_turret = turret;
    m_shotParent = &turretObject->transform();
    boosters = gameObject->AddComponent<TestBoosterManager>();
    game->m_boosterManager = boosters;
    auto* collectables = gameObject->AddComponent<CollectAttachedBubbleController>();

    GameObject* factoryObject = GameObject::Create("BubbleFactory");
    auto* factory = factoryObject->AddComponent<BubbleFactory>();
    // Only the colour kind gets a pool here, so shots of other kinds depend on what the factory
    // does without one.
    BubbleFactory::BubblePoolContext colorPool;
    colorPool.bubbleDef.kindType = BubbleKind::Type::Color;
    factory->m_poolDef.push_back(colorPool);

    GameObject* boardObject = GameObject::Create("Board");
    board = boardObject->AddComponent<Board>();
    board->m_boardTransform = &boardObject->transform();
    board->m_bubbleContainerTransform = &GameObject::Create("Bubbles", &boardObject->transform())->transform();
    board->m_effectContainerTransform = &GameObject::Create("Effects", &boardObject->transform())->transform();
    board->m_boardTopTransform = &GameObject::Create("Top", &boardObject->transform())->transform();
    boardManager = boardObject->AddComponent<BoardManager>();
    scroller = boardObject->AddComponent<BoardScroller>();
    boardManager->m_board = board;
    boardManager->m_boardScroller = scroller;
    game->m_boardManager = boardManager;
    shootQueue->m_boardManager = boardManager;

    GameObject* systemObject = GameObject::Create("BubbleSystem");
    system = systemObject->AddComponent<BubbleSystem>();
    finder = systemObject->AddComponent<BubbleFinder>();
    system->m_bubbleFinder = finder;
    system->m_effectManager = systemObject->AddComponent<EffectManager>();
    system->m_bubbleSpringPointForce = systemObject->AddComponent<BubbleSpringPointForce>();
    system->m_bubbleMovement = systemObject->AddComponent<BubbleMovement>();
    system->m_collectAttachedBubbleController = collectables;
    system->m_rootTransform = &GameObject::Create("Effects", &systemObject->transform())->transform();
    game->m_bubbleSystem = system;

    GameObject* dropObject = GameObject::Create("BubbleDropManager");
    dropManager = dropObject->AddComponent<BubbleDropManager>();
    dropManager->m_floorCollider = dropObject->AddComponent<Engine::BoxCollider2D>();
    // Falling bubbles get a root of their own. UpdateTraces recognises a cut bubble by this
    // parent, so it must not be shared with other objects.
    m_fallRoot = &GameObject::Create("Falling")->transform();
    dropManager->m_rootTransform = m_fallRoot;
    system->m_bubbleDropManager = dropManager;

    // The components start on the first frame; the layout follows, as the stage lays the scene out.
    Engine::Runtime::Frame();
    board->InitBoard(1.0f);
    boardManager->SetupLayout();
    dropManager->SetupFloor({0, kTurretY, 0});
}

// Fills the context and resets the queue, system and target before the board is built, and marks
// the game started only after the load is complete. On a bad level the assertion leaves this
// method alone, so the calling test goes on with a null levelDef.
void BoardScene::LoadLevel(const std::string& levelJson) {
    levelDef = BubbleLevelDef::FromJsonText(levelJson, "test level");
    ASSERT_NE(levelDef, nullptr);
    BubbleGameContext& context = *game->m_gameContext;
    auto item = std::make_shared<Morvu::LevelItemData>();
    item->levelDef = levelDef;
    context.levelItem = item;
    context.cellRadius = board->m_cellRadius;
    context.gameIsSetup = true;
    shootQueue->ResetState();
    std::vector<uint8_t> colors = levelDef->bubbleColors;
    // A level that names no colours still needs some for the queue to pick from, so four stand in.
    // The fixed seed below makes the picks repeatable.
    if (colors.empty()) colors = {1, 2, 3, 4};
    shootQueue->SetRandomColor(colors);
    shootQueue->SetRandom(7);
    shootQueue->m_virtualPlayerBubbleCount = levelDef->ballCount;
    system->ResetState();
    game->m_gameTarget->ResetState();
    game->m_gameTarget->SetClearAllColorBubbleTarget();

    const Vector3 boardPosition = board->m_boardTransform->localPosition();
    board->m_boardTransform->setLocalPosition({0, -100000.0f, 0});
    boardManager->LoadLevel(*levelDef, *shootQueue);
    board->m_boardTransform->setLocalPosition(boardPosition);
    // Puts the top row at screen row 14, counted up from row zero at y = -6. A level without
    // bubbles has no top row and keeps the restored position.
    if (board->m_topRowY != Board::kInvalidRowY) scroller->SetBoardRowToWorldRow(board->m_topRowY, 14);
    system->OnLevelLoadComplete();
    boardManager->UpdateBubbleColorStats();
    context.gameIsStarted = true;
    scroller->RequestFocusTargetView();
    // Lets the board glide to its resting place, ending early once the scroller is done. The limit
    // of 120 frames keeps a glide that never ends from hanging the test.
    for (int i = 0; i < 120 && scroller->m_focusingTarget; ++i) Engine::Runtime::Frame();

    // Tracking starts only now, so the traces hold nothing from the loading or from a level loaded
    // before.
    m_tracked.clear();
    m_traces.clear();
    for (OnBoardBubble* bubble : board->m_bubbles) {
        // The size is read before the new trace is added, so it is that trace's index: with three
        // traces present the next bubble gets 3. An index also stays right when the list grows.
        m_tracked.push_back({bubble, m_traces.size()});
        m_traces.push_back({bubble->pos()});
    }
}

BubbleDef BoardScene::Def(BubbleKind::Type type, uint8_t color) {
    BubbleDef def;
    def.kindType = type;
    def.color = color;
    return def;
}

// Launches a shot straight up from the turret and leaves it in flight. The definition is copied
// into the static store first because the view receives its address. Null means that the factory
// gave no view, and then no shot has been reported to the game.
BubbleView* BoardScene::Fire(const BubbleDef& def) {
    BubbleDef& shotDef = ShotDefs().emplace_back(def);
    BubbleView* view = BubbleFactory::Instance()->CreateBubbleViewFromPool(&shotDef, m_shotParent, true);
    if (view == nullptr) return nullptr;
    view->transform().setLocalPosition({0, 0, 0});
    shotFrame = Engine::Time::frameCount();
    game->OnShootBubble(view, false, false, {0.0f, 1.0f});
    return view;
}

// Ends the flight at once by moving the view to the cell's centre and reporting the move as
// completed. The cell itself is not passed on, so the landing has to be worked out from the shot.
// Without a shot in play nothing happens.
void BoardScene::EndFlightAt(Vector2Int cell) {
    PlayerBubbleInfo* shot = system->m_context.playerBubble.get();
    if (shot == nullptr || shot->bubbleView == nullptr) return;
    shot->bubbleView->transform().setPosition(board->OffsetPointToWorldPosition(cell));
    game->OnPlayerBubbleMoveCompleted(*shot);
}

// The returned info belongs to the system's context, so it must not be deleted or relied on once
// the context replaces its player bubble.
PlayerBubbleInfo* BoardScene::Shoot(const BubbleDef& def, Vector2Int cell) {
    if (Fire(def) == nullptr) return nullptr;
    EndFlightAt(cell);
    return system->m_context.playerBubble.get();
}

void BoardScene::Step() {
    Engine::Runtime::Frame();
    UpdateTraces();
}

void BoardScene::Steps(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

// Compares with the count at entry, so a round completed before the call does not satisfy it. It
// stops on the very frame of completion, and false means the frame limit ran out.
bool BoardScene::RunRound(int maxFrames) {
    const int before = game->m_roundCompletedCount;
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (game->m_roundCompletedCount > before) return true;
    }
    return false;
}

bool BoardScene::RunUntilDropsLanded(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so no frame is run when nothing is falling. Bubbles still
        // waiting to start their drop count as well, since they are not yet among the falling
        // ones.
        if (!dropManager->HasBubbleDroping() && dropManager->m_inDrapStartCount == 0) return true;
        Step();
    }
    return !dropManager->HasBubbleDroping();
}

// Gives newly placed bubbles a trace, then stamps each change with the current frame. A negative
// frame means the event has not been seen, and a stamp once set is kept. A bubble cut in frame 40,
// falling from 43 and gone from the falling set in 60 ends with those three numbers.
void BoardScene::UpdateTraces() {
    const int frame = Engine::Time::frameCount();
    for (OnBoardBubble* bubble : board->m_bubbles) {
        if (std::any_of(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.bubble == bubble; }))
            continue;
        m_tracked.push_back({bubble, m_traces.size()});
        m_traces.push_back({bubble->pos()});
    }
    for (Tracked& tracked : m_tracked) {
        OnBoardBubble& bubble = *tracked.bubble;
        BubbleTrace& trace = m_traces[tracked.trace];
        const bool falling = dropManager->m_droppingBubbles.count(&bubble) > 0;
        // Decided once, on the first step that finds the bubble off the board. Being under the
        // fall root or already falling makes it cut; anything else, including a bubble without a
        // view, counts as popped.
        if (!bubble.isOnBoard() && trace.poppedFrame < 0 && trace.cutFrame < 0) {
            const bool offToFall = bubble.bubbleView != nullptr && bubble.bubbleView->transform().parent() == m_fallRoot;
            if (offToFall || falling)
                trace.cutFrame = frame;
            else
                trace.poppedFrame = frame;
        }
        if (falling && trace.fallFrame < 0) trace.fallFrame = frame;
        // Landing needs an earlier fall stamp, so a bubble that is cut but still waiting to fall
        // is not taken for landed.
        if (!falling && trace.fallFrame >= 0 && trace.landFrame < 0) trace.landFrame = frame;
    }
}

OnBoardBubble* BoardScene::At(int x, int y) const { return board->GetBubble({x, y}); }

std::string BoardScene::BoardText() const {
    std::vector<OnBoardBubble*> bubbles(board->m_bubbles.begin(), board->m_bubbles.end());
    // Sorts from the top row down and left to right within a row, so the text does not depend on
    // the container's order: (0, -2), (1, -1), (0, -1) come out as (0, -1), (1, -1), (0, -2). An
    // empty board gives an empty text.
    std::sort(bubbles.begin(), bubbles.end(), [](const OnBoardBubble* a, const OnBoardBubble* b) {
        return a->pos().y != b->pos().y ? a->pos().y > b->pos().y : a->pos().x < b->pos().x;
    });
    std::string text;
    for (const OnBoardBubble* bubble : bubbles) {
        if (!text.empty()) text += ' ';
        text += std::to_string(bubble->pos().x) + "," + std::to_string(bubble->pos().y) + ":" +
                std::string(BubbleKind::ToString(bubble->def.kindType)) + ":" + std::to_string(bubble->def.color);
    }
    return text;
}

// Looks up by the cell where a bubble was first seen. The search runs to the end so that the
// latest bubble wins when a cell has been filled more than once; null means no tracked bubble
// began there.
const BubbleTrace* BoardScene::Trace(int x, int y) const {
    const BubbleTrace* found = nullptr;
    for (const BubbleTrace& trace : m_traces)
        if (trace.pos == Vector2Int{x, y}) found = &trace;
    return found;
}

int BoardScene::score() const { return system->m_scoreController->m_score; }

int BoardScene::combo() const { return system->m_combo; }

}  // namespace TestSupport
