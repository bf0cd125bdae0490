#include "shell/BubbleGameScene.h"

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleFinder.h"
#include "board/BubbleKind.h"
#include "board/BubbleSystem.h"
#include "board/HexGrid.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "core/BlackLoading.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/RectTransform.h"
#include "play/BubbleGame.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "play/CollectAttachedBubbleController.h"
#include "play/MainCharacter.h"
#include "play/PlayerAimInput.h"
#include "shell/BubbleSceneManager.h"
#include "view/Background.h"
#include "view/BearCharacter.h"
#include "view/BoardPresentation.h"
#include "view/BubbleFactory.h"
#include "view/BubbleHud.h"
#include "view/BubbleSpringPointForce.h"
#include "view/EffectLibrary.h"
#include "view/EffectManager.h"
#include "view/LevelScene.h"
#include "view/RescuedBirdManager.h"
#include "view/TopBarUI.h"

namespace Morvu {

using namespace BubbleGameNS;
using Engine::GameObject;

namespace {
constexpr Engine::Color kBackgroundColor{0.08f, 0.10f, 0.16f, 1.0f};
/// The black cover lies above the game's panels.
constexpr int kBlackLoadingSortingOrder = 700;
/// The turret's controls in reference pixels (1080 wide).
constexpr float kSwapButtonSize = 80.0f;
constexpr Engine::Vector2 kCancelButtonSize{120.0f, 80.0f};
/// The bear stands this far left of the turret's centre line (world units); its tap areas lie between the
/// aiming area and the display's controls.
constexpr float kMascotX = -3.0f;
constexpr int kMascotTapSortingOrder = 5;

void BuildGameScene(Engine::Scene&) {
    GameObject* root = GameObject::Create(BubbleSceneManager::kSceneName);
    auto* game = root->AddComponent<BubbleGame>();
    Engine::Transform* parent = &root->transform();

    GameObject* cameraObject = GameObject::Create("Main Camera", parent);
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->setBackgroundColor(kBackgroundColor);

    Stage* stage = Stage::Create(parent);
    stage->m_camera = camera;

    GameObject* boardRoot = GameObject::Create("BoardRoot", parent);
    auto* board = boardRoot->AddComponent<Board>();
    auto* manager = boardRoot->AddComponent<BoardManager>();
    auto* scroller = boardRoot->AddComponent<BoardScroller>();
    GameObject* boardObject = GameObject::Create("Board", &boardRoot->transform());
    board->m_boardTransform = &boardObject->transform();
    board->m_bubbleContainerTransform = &GameObject::Create("Bubbles", &boardObject->transform())->transform();
    board->m_effectContainerTransform = &GameObject::Create("Effects", &boardObject->transform())->transform();
    board->m_boardTopTransform = &GameObject::Create("Top", &boardObject->transform())->transform();
    manager->m_board = board;
    manager->m_boardScroller = scroller;

    GameObject* systemObject = GameObject::Create("BubbleSystem", parent);
    auto* bubbleSystem = systemObject->AddComponent<BubbleSystem>();
    auto* presentation = systemObject->AddComponent<BoardPresentation>();
    presentation->m_effectManager = systemObject->AddComponent<EffectManager>();
    bubbleSystem->m_presentation = presentation;
    bubbleSystem->m_rootTransform = &GameObject::Create("Root", &systemObject->transform())->transform();
    bubbleSystem->m_bubbleFinder = systemObject->AddComponent<BubbleFinder>();
    presentation->m_bubbleSpringPointForce = systemObject->AddComponent<BubbleSpringPointForce>();
    // Cut-off bubbles fall under their own root onto the floor laid out at the turret.
    GameObject* dropObject = GameObject::Create("BubbleDropManager", parent);
    auto* dropManager = dropObject->AddComponent<BubbleDropManager>();
    dropManager->m_floorCollider = dropObject->AddComponent<Engine::BoxCollider2D>();
    dropManager->m_rootTransform = &GameObject::Create("Falling", parent)->transform();
    bubbleSystem->m_bubbleDropManager = dropManager;

    auto* factory = GameObject::Create("BubbleFactory", parent)->AddComponent<BubbleFactory>();
    for (int type = 1; type <= BubbleKind::LastIndex; ++type) {
        BubbleFactory::BubblePoolContext pool;
        pool.bubbleDef.kindType = static_cast<BubbleKind::Type>(type);
        factory->m_poolDef.push_back(std::move(pool));
    }

    GameObject* hudObject = GameObject::Create("Hud", parent);
    auto* hud = hudObject->AddComponent<BubbleHud>();
    hud->m_topUI = GameObject::Create("TopBar", &hudObject->transform())->AddComponent<TopBarUI>();
    auto* levelScene = hudObject->AddComponent<LevelScene>();
    levelScene->m_hud = hud;
    levelScene->m_effectManager = presentation->m_effectManager;
    levelScene->m_fiveBubblesLeftHint = EffectLibrary::CreateFiveBubblesLeftHint(&hudObject->transform());
    levelScene->m_alarm = EffectLibrary::CreateAlarm(parent);
    levelScene->m_trailController = EffectLibrary::CreateTrailController(&systemObject->transform());
    levelScene->m_blackLoading = BlackLoading::Create(parent, kBlackLoadingSortingOrder);

    // The turret stands in the area below the board, a row below its top edge.
    BubbleTurret* turret = BubbleTurret::Create(&stage->m_bottomLayoutRect->transform());
    Engine::RectTransform* turretRect = turret->m_transform;
    turretRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    turretRect->setSizeDelta({turret->m_designHeight, turret->m_designHeight});
    const float rowHeight = HexGrid::GetRowHeight(HexGrid::CellWidthToCellHeight(1.0f));
    turretRect->setAnchoredPosition({0.0f, -(rowHeight + turret->m_designHeight / 2.0f)});

    // The aiming area takes every press the display's controls do not.
    GameObject* aimObject = GameObject::Create("AimInput", parent);
    Engine::Canvas* aimCanvas = Engine::UIBuilder::CreateCanvas("AimCanvas", &aimObject->transform(), "UI", 0);
    Engine::UIBuilder::CreateImage("AimArea", &aimCanvas->transform(), Engine::RectPlacement::Fill(), {0, 0, 0, 0});
    auto* aimInput = aimObject->AddComponent<PlayerAimInput>();
    aimInput->m_camera = camera;

    // The display's turret controls, above the aiming area.
    Engine::Canvas* hudCanvas = Engine::UIBuilder::CreateCanvas("HudCanvas", &hudObject->transform(), "UI", 10);
    Engine::Image* swapImage = Engine::UIBuilder::CreateImage(
        "SwapButton", &hudCanvas->transform(), Engine::RectPlacement::Centered({0, 0}, {kSwapButtonSize, kSwapButtonSize}),
        {1, 1, 1, 1});
    swapImage->setSprite(Engine::ArtCatalogue::Shared().Get("turret/swap"));
    hud->m_swapButton = swapImage->gameObject()->AddComponent<Engine::Button>();
    hud->m_cancelBoosterButton = Engine::UIBuilder::CreateButton(
        "CancelBoosterButton", &hudCanvas->transform(), Engine::RectPlacement::Centered({0, 0}, kCancelButtonSize),
        {0.85f, 0.3f, 0.3f, 1.0f}, "X", 40, {1, 1, 1, 1});

    // The theme's picture behind the board, the bear to the turret's left and the birds freed by gems.
    Background* background = Background::Create(parent);
    background->m_stage = stage;
    background->m_hud = hud;
    background->m_gameContext = game->m_gameContext.get();
    levelScene->m_background = background->gameObject();
    levelScene->m_backgroundTheme = background;
    BearCharacter* bear = BearCharacter::Create(parent, {kMascotX, 0.0f, 0.0f}, kMascotTapSortingOrder);
    bear->m_turret = turret;
    bear->m_stage = stage;
    RescuedBirdManager* birds = RescuedBirdManager::Create(parent, &stage->m_rootRectTransform->transform());
    levelScene->m_rescuedBirdManager = birds;

    game->m_mainCharacter = bear;
    game->m_rescuedBirdManager = birds;
    game->m_background = background->gameObject();
    game->m_stage = stage;
    game->m_boardManager = manager;
    game->m_bubbleSystem = bubbleSystem;
    game->m_hud = hud;
    game->m_turret = turret;
    game->m_aimInput = aimInput;
    game->m_collectAttachedBubbleController = systemObject->AddComponent<CollectAttachedBubbleController>();
    // The flying shot draws on its own sorting group.
    GameObject* movementObject = GameObject::Create("BubbleMovement", parent);
    movementObject->AddComponent<Engine::SortingGroup>();
    game->m_bubbleMovement = movementObject->AddComponent<BubbleMovement>();
    game->m_scene = levelScene;
}
}  // namespace

void BubbleGameScene::Register() {
    BoardPhysicsScene::RegisterScene();
    Engine::SceneManager::Register(BubbleSceneManager::kSceneName, BuildGameScene);
}

}  // namespace Morvu
