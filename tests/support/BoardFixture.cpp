/*
 * Raises a working game scene around a test and gives the test ways to fill and move its board.
 * Set-up starts the engine, loads the physics scene and then the game scene, and runs one frame so
 * that components start before the stage is measured and the board initialised. Level loading goes
 * from text or archive to a definition, then through the seeded shot queue into the board, whose
 * top row is finally placed. The engine runtime, the data path and the board's cell count are
 * global, so tear-down must restore them for the next test.
 */
#include "support/BoardFixture.h"

#include <algorithm>
#include <cmath>

#include "board/BubbleLevelDefAsset.h"
#include "board/HexGrid.h"
#include "board/PhysicsLayerSettings.h"
#include "core/LevelArchive.h"
#include "core/LevelManager.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "play/CollectAttachedBubbleController.h"
#include "shell/BubbleSceneManager.h"
#include "view/HudLayout.h"
#include "view/StypedTopBar.h"
#include "view/TopBarUI.h"

namespace TestSupport {

using namespace Morvu::BubbleGameNS;
using Engine::GameObject;

void BoardFixture::SetUp() {
    Engine::RuntimeOptions options;
    options.width = kScreenWidth;
    options.height = kScreenHeight;
    options.manualDelta = kFrame;
    Engine::Runtime::Init(options);
    Engine::Random::InitState(options.randomSeed);
    Engine::Application::setPlatform(Engine::PlatformProfile::Desktop);
    // Saved only while still empty, so a second set-up on the same fixture cannot record the
    // test's own folder as the path to return to.
    if (m_previousDataPath.empty()) m_previousDataPath = Engine::Paths::persistentDataPath();
    Engine::Paths::SetPersistentDataPath(m_root.File("data"));
    Engine::Paths::EnsureDirectory(m_root.File("data"));
    PhysicsLayerSettings::Apply();
    BuildPhysicsScene();
    BuildGameScene();
    // Starts run at the next frame; the stage layout and the scroller's set-up follow. The fixture lays the
    // stage out itself, in place of the controller's own set-up.
    Engine::Runtime::Frame();
    // The first frame may have started the controller's routines. Left running, they could lay the
    // stage out again over the values set below.
    game->StopAllRoutines();
    LayOutStage();
    manager->SetupLayout();
    game->m_gameContext->gameIsSetup = true;
    // Drops what the set-up logged, so a test that inspects the log sees only messages from its
    // own actions.
    log.Clear();
}

void BoardFixture::TearDown() {
    // The hook captures this fixture, so it has to go while the runtime still exists and before
    // the fixture is destroyed.
    if (m_scrollerHook != 0) Engine::Runtime::RemoveHook(Engine::FramePhase::Update, m_scrollerHook);
    Engine::Runtime::Shutdown();
    Engine::Paths::SetPersistentDataPath(m_previousDataPath);
    Board::SetCellNumberInRow(Board::kMinCellInRow);
}

void BoardFixture::BuildPhysicsScene() {
    BoardPhysicsScene::RegisterScene();
    Engine::SceneManager::LoadSceneImmediate(BoardPhysicsScene::kSceneName);
    physics = BoardPhysicsScene::Instance();
}

void BoardFixture::BuildGameScene() {
    // The builder runs when the scene is loaded at the end of this method, not here. It captures
    // the fixture and fills its pointers, so none of them may be used before that load.
    Engine::SceneManager::Register(Morvu::BubbleSceneManager::kSceneName, [this](Engine::Scene&) {
        GameObject* root = GameObject::Create("BubbleGame");
        game = AddBubbleGame(*root);
        Engine::Transform* parent = &root->transform();

        GameObject* cameraObject = GameObject::Create("Main Camera", parent);
        cameraObject->setTag("MainCamera");
        cameraObject->transform().setPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->setBackgroundColor({0.08f, 0.10f, 0.16f, 1.0f});

        stage = GameObject::Create("Stage", parent)->AddComponent<Stage>();

        GameObject* boardRoot = GameObject::Create("BoardRoot", parent);
        board = boardRoot->AddComponent<Board>();
        manager = boardRoot->AddComponent<BoardManager>();
        scroller = boardRoot->AddComponent<BoardScroller>();
        GameObject* boardObject = GameObject::Create("Board", &boardRoot->transform());
        board->m_boardTransform = &boardObject->transform();
        board->m_bubbleContainerTransform = &GameObject::Create("Bubbles", &boardObject->transform())->transform();
        board->m_effectContainerTransform = &GameObject::Create("Effects", &boardObject->transform())->transform();
        board->m_boardTopTransform = &GameObject::Create("Top", &boardObject->transform())->transform();
        manager->m_board = board;
        manager->m_boardScroller = scroller;

        GameObject* systemObject = GameObject::Create("BubbleSystem", parent);
        bubbleSystem = systemObject->AddComponent<BubbleSystem>();
        presentation = systemObject->AddComponent<BoardPresentation>();
        bubbleSystem->m_presentation = m_nullPresentation ? nullptr : presentation;
        bubbleSystem->m_rootTransform = &GameObject::Create("Root", &systemObject->transform())->transform();
        game->m_collectAttachedBubbleController = systemObject->AddComponent<CollectAttachedBubbleController>();

        factory = GameObject::Create("BubbleFactory", parent)->AddComponent<BubbleFactory>();
        // Kind numbers start at 1 and LastIndex is included, so each kind in that range gets its
        // own pool entry.
        for (int type = 1; type <= BubbleKind::LastIndex; ++type) {
            BubbleFactory::BubblePoolContext pool;
            pool.bubbleDef.kindType = static_cast<BubbleKind::Type>(type);
            factory->m_poolDef.push_back(std::move(pool));
        }

        hud = HudLayout::Build(parent, camera);
        topBar = hud->m_topUI;
        // The bar takes exactly the band the layout gives it (no layout asks for more), the geometry the board's
        // tests are measured in; the top bar's own tests ask for the real heights.
        topBar->m_looseTopBar->m_minRequiredHeight = 0.0f;
        topBar->m_tightTopBar->m_minRequiredHeight = 0.0f;

        turret = AddTurret(*parent);
        // Read back from the turret, so a fixture that overrides AddTurret must have set the
        // turret's queue by the time it returns.
        queue = turret->m_shootBubbleQueue;

        game->m_stage = stage;
        game->m_boardManager = manager;
        game->m_bubbleSystem = bubbleSystem;
        game->m_hud = hud;
        game->m_turret = turret;
    });
    Engine::SceneManager::LoadSceneImmediate(Morvu::BubbleSceneManager::kSceneName);
}

BubbleGame* BoardFixture::AddBubbleGame(GameObject& root) { return root.AddComponent<BubbleGame>(); }

BubbleTurret* BoardFixture::AddTurret(Engine::Transform& parent) {
    GameObject* turretObject = GameObject::Create("Turret", &parent);
    auto* bare = turretObject->AddComponent<BubbleTurret>();
    bare->m_shootBubbleQueue = turretObject->AddComponent<ShootBubbleQueue>();
    return bare;
}

// Works out the world size from the board's needs, then stacks the bottom band, the board and the
// top bar inside it. It reads the cell count and the turret's design height, so both must be final
// before it runs.
void BoardFixture::LayOutStage() {
    const float n = static_cast<float>(Board::sNumberCellInRow);
    const float aspect = static_cast<float>(kScreenWidth) / static_cast<float>(kScreenHeight);
    const float r = HexGrid::GetRowHeight(HexGrid::CellWidthToCellHeight(1.0f));
    const float boardHeight = r * (16.0f / 11.0f) * n - 0.1f * r;
    const float bottomNeed = r + turret->m_designHeight + 0.01f;
    float worldHeight = boardHeight + bottomNeed;
    float worldWidth = aspect * worldHeight;
    // A narrow screen is limited by its width. With 11 cells and the 540 x 960 screen the aspect
    // is 0.5625, so a world narrower than 11 becomes 11 wide and 11 / 0.5625 = 19.56 high. The
    // extra height goes to the bands above and below the board.
    if (worldWidth < n) {
        worldWidth = n;
        worldHeight = n / aspect;
    }
    const float below = worldHeight - boardHeight;
    float topBarHeight = kTopBarRatio * worldHeight;
    float bottomHeight = below - topBarHeight;
    // The bar gets its share only if the height left after the bottom band's need exceeds it. When
    // the world was not widened nothing is left over, so the bar is 0 high and the bottom band
    // takes all the space outside the board.
    if (below - bottomNeed <= topBarHeight) {
        topBarHeight = 0.0f;
        bottomHeight = below;
    }
    stage->m_worldBounds = Engine::Bounds({0, 0, 0}, {worldWidth, worldHeight, 0});
    // The upper edge of the bottom band, measured from a world centred on the origin. The board
    // stands on this edge, and row zero's centre is half a row above it.
    const float bottomTop = -worldHeight / 2.0f + bottomHeight;
    stage->m_boardWorldBounds = Engine::Bounds({0, bottomTop + boardHeight / 2.0f, 0}, {n, boardHeight, 0});
    stage->m_zeroRowWorldPositionY = bottomTop + r / 2.0f;
    stage->m_isBuildCompleted = true;
    board->m_boardTransform->setPosition({0, stage->m_zeroRowWorldPositionY, 0});
    board->InitBoard(1.0f);
    // The camera shows the world before the top bar is placed over it, as the stage's layout does.
    if (Engine::Camera* camera = Engine::Camera::main()) camera->setOrthographicSize(worldHeight / 2.0f);
    topBar->SetupTopBar(nullptr, stage->m_worldBounds, topBarHeight, 0.0f);
    stage->m_topBarWorldBounds = hud->GetTopbarBounds();
}

// A failed parse is recorded without stopping the test, and null is returned, so callers must
// check before using the level.
std::shared_ptr<BubbleLevelDef> BoardFixture::ParseLevel(const std::string& json) {
    auto level = BubbleLevelDef::FromJsonText(json, "test level");
    EXPECT_NE(level, nullptr) << json;
    return level;
}

// A missing archive, an unreadable root or a group out of range gives an empty list instead of a
// failure, which lets a test decide what to do without the archive.
std::vector<std::shared_ptr<BubbleLevelDef>> BoardFixture::ShippedLevels(int group) {
    std::vector<std::shared_ptr<BubbleLevelDef>> levels;
    const std::string path =
        Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), std::string(Morvu::LevelManager::kLevelBundlePath));
    std::string error;
    std::unique_ptr<Morvu::LevelArchive> archive = Morvu::LevelArchive::Open(path, error);
    if (archive == nullptr) return levels;
    Morvu::LevelArchiveRoot* root = archive->LoadRootObject(error);
    if (root == nullptr || root->GetBundleInfo() == nullptr) return levels;
    const auto& groups = root->GetBundleInfo()->levels;
    if (group < 0 || group >= static_cast<int>(groups.size())) return levels;
    for (const auto& asset : groups[static_cast<size_t>(group)]->m_levels) {
        std::shared_ptr<Morvu::LevelDef> def = asset != nullptr ? asset->GetLevelDef() : nullptr;
        // An asset without a bubble level still adds a null entry, so positions in the list keep
        // matching the level indexes in the group.
        levels.push_back(std::dynamic_pointer_cast<BubbleLevelDef>(def));
    }
    return levels;
}

std::shared_ptr<BubbleLevelDef> BoardFixture::ShippedLevel(int group, int index) {
    auto levels = ShippedLevels(group);
    if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(index)];
}

// The seed goes to both the queue and the game context, so the two agree on it.
void BoardFixture::SetupShotColors(const BubbleLevelDef& level, int32_t seed) {
    const std::vector<uint8_t> colors = ShootBubbleQueue::ShotColors(level.bubbleColors);
    queue->ResetState();
    queue->SetRandomColor(colors);
    queue->SetRandom(seed);
    game->m_gameContext->levelSeed = seed;
}

void BoardFixture::LoadLevel(const BubbleLevelDef& level, int32_t seed) {
    SetupShotColors(level, seed);
    Engine::Transform& boardTransform = *board->m_boardTransform;
    const Engine::Vector3 saved = boardTransform.localPosition();
    boardTransform.setLocalPosition({0, -100000, 0});
    manager->LoadLevel(level, *queue);
    boardTransform.setLocalPosition(saved);
    // An empty board has no top row to place, so it stays at the position just restored.
    if (board->m_topRowY == Board::kInvalidRowY) return;
    const float bottomEdge = stage->m_worldBounds.min().y;
    // The screen's bottom edge in rows from row zero, normally negative. An edge 2.6 row heights
    // below it gives -2.6, which rounds to row -3.
    const float rows = (bottomEdge - stage->m_zeroRowWorldPositionY) / board->m_rowHeight;
    boardTransform.setLocalPosition({0, 0, 0});
    scroller->SetBoardRowToWorldRow(board->m_topRowY, static_cast<int32_t>(std::nearbyint(rows)));
}

void BoardFixture::LoadLevelJson(const std::string& json, int32_t seed) {
    auto level = ParseLevel(json);
    ASSERT_NE(level, nullptr);
    LoadLevel(*level, seed);
}

void BoardFixture::PlaceBoardAtRest() {
    Engine::Vector3 position = board->m_boardTransform->position();
    // Shifts by the gap between target and present height: a lowest row at -5 with its target at
    // -2 raises the board by 3. No glide is involved.
    position.y += scroller->GetBoardBottomRowTargetPosition() - scroller->GetBoardBottomPosition();
    board->m_boardTransform->setPosition(position);
}

void BoardFixture::TickScrollerEachFrame() {
    // Zero means no hook is registered. A repeated call returns here, so the glide is not advanced
    // twice in one frame.
    if (m_scrollerHook != 0) return;
    m_scrollerHook = Engine::Runtime::AddHook(Engine::FramePhase::Update, [this] { scroller->TickFocusTargetView(); });
}

}  // namespace TestSupport
