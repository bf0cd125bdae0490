/*
 * Builds the object tree of the game scene in code and registers that builder under the scene's
 * name. Register has to run first; loading the scene by name then runs BuildGameScene, which
 * creates one root with the level controller and hangs the camera, board, bubble system, display,
 * turret, input, panels and emission layer below it. Parts are created in order of need, and the
 * pointers between them are set once both ends exist. One effect manager and one panel manager are
 * shared by several parts. Towards the end the controller receives the finished parts, through
 * which it runs the level.
 */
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
#include "core/ScenePanelManager.h"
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
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "play/CollectAttachedBubbleController.h"
#include "play/MainCharacter.h"
#include "play/PlayerAimInput.h"
#include "shell/App.h"
#include "shell/BubbleLevelScene.h"
#include "shell/BubbleSceneManager.h"
#include "view/AimPreviewFactory.h"
#include "view/Background.h"
#include "view/BearCharacter.h"
#include "view/BoardPresentation.h"
#include "view/BoosterScene.h"
#include "view/BubbleFactory.h"
#include "view/BubbleHud.h"
#include "view/HudLayout.h"
#include "view/BubbleSpringPointForce.h"
#include "view/FireballEffect.h"
#include "view/EffectLibrary.h"
#include "view/EffectManager.h"
#include "view/LevelScene.h"
#include "view/RescuedBirdManager.h"
#include "view/SaveAliceLayout.h"
#include "view/CollectEffectTemplate.h"
#include "data/LocalizedText.h"
#include "data/GameItemCollectEffect2.h"
#include "play/SaveAlicePanels.h"
#include "view/TopBarUI.h"
#include "view/BubblePausePanel.h"
#include "view/WinPanel.h"
#include "view/RandomBoosterPanel.h"
#include "view/TargetInfoPanel.h"
#include "view/TutorialManager.h"
#include "play/EmitAllBubbleController.h"
#include "core/ScenePanelManager.h"
#include "engine/ui/Text.h"

namespace Morvu {

using namespace BubbleGameNS;
using Engine::GameObject;

namespace {
constexpr Engine::Color kBackgroundColor{0.08f, 0.10f, 0.16f, 1.0f};
/// The black cover lies above the game's panels.
constexpr int kBlackLoadingSortingOrder = 700;
/// The emission's tap catcher lies above the display and below the panels.
constexpr int kEmitSortingOrder = 40;
constexpr Engine::Vector2 kTapToSkipSize{700.0f, 90.0f};
constexpr int kTapToSkipFontSize = 56;
/// The bear stands this far left of the turret's centre line (world units); its tap areas lie between the
/// aiming area and the display's controls.
constexpr float kMascotX = -3.0f;
// Order 5 lies between the aiming canvas at 0 and the booster bar's canvas at 10, so a tap on the
// bear goes to the bear before the aiming area, while the bar still wins over both.
constexpr int kMascotTapSortingOrder = 5;

// The scene argument is not needed: the root is created without a parent and the other parts go
// below it. Later blocks use pointers from earlier ones (the turret hangs in the stage's bottom
// area, the booster scene takes the presentation's effect manager), so a block can move up only if
// what it reads is already set.
void BuildGameScene(Engine::Scene&) {
    GameObject* root = GameObject::Create(BubbleSceneManager::kSceneName);
    // The controller comes first because the background and the aim preview take it, or its
    // context, while they are being built.
    auto* game = root->AddComponent<BubbleGame>();
    Engine::Transform* parent = &root->transform();

    GameObject* cameraObject = GameObject::Create("Main Camera", parent);
    cameraObject->setTag("MainCamera");
    // The camera stands ten units off the plane z = 0, on which the bear is placed, so what lies
    // there is not at the camera's own depth.
    cameraObject->transform().setPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->setBackgroundColor(kBackgroundColor);

    Stage* stage = Stage::Create(parent);
    stage->m_camera = camera;

    GameObject* boardRoot = GameObject::Create("BoardRoot", parent);
    auto* board = boardRoot->AddComponent<Board>();
    auto* manager = boardRoot->AddComponent<BoardManager>();
    auto* scroller = boardRoot->AddComponent<BoardScroller>();
    // Bubbles, effects and the top marker share this one parent, so moving it carries all three
    // together, while BoardRoot, which holds the components, stays where it is.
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
    // This one effect manager also serves the level scene and the booster scene, which read it
    // from the presentation further down; it has to be set before them.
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
    // The loop starts at 1 and includes LastIndex, so kind 0 gets no pool. If LastIndex were 3,
    // the pools for kinds 1, 2 and 3 would be added in that order. A new kind inside the range
    // gets its pool without a change here.
    for (int type = 1; type <= BubbleKind::LastIndex; ++type) {
        BubbleFactory::BubblePoolContext pool;
        pool.bubbleDef.kindType = static_cast<BubbleKind::Type>(type);
        factory->m_poolDef.push_back(std::move(pool));
    }

    BubbleHud* hud = HudLayout::Build(parent, camera);
    GameObject* hudObject = hud->gameObject();
    // The level scene sits on the display's own object, next to the booster scene and the
    // tutorials added later. It is the shell's subclass, so that the lose panel and the booster
    // purchase can be opened through it.
    auto* levelScene = hudObject->AddComponent<BubbleLevelScene>();
    levelScene->m_hud = hud;
    levelScene->m_effectManager = presentation->m_effectManager;
    levelScene->m_fiveBubblesLeftHint = EffectLibrary::CreateFiveBubblesLeftHint(&hudObject->transform());
    levelScene->m_alarm = EffectLibrary::CreateAlarm(parent);
    levelScene->m_trailController = EffectLibrary::CreateTrailController(&systemObject->transform());
    levelScene->m_blackLoading = BlackLoading::Create(parent, kBlackLoadingSortingOrder);
    levelScene->m_fireballEffect = FireballEffect::Create(parent);
    // The effect manager and the level scene point at the same fireball object; replacing it in
    // one place means replacing it in the other.
    presentation->m_effectManager->m_fireBallEffect = levelScene->m_fireballEffect;

    // The turret stands in the area below the board, a row below its top edge.
    BubbleTurret* turret = BubbleTurret::Create(&stage->m_bottomLayoutRect->transform());
    Engine::RectTransform* turretRect = turret->m_transform;
    // Both anchors are the top centre of the bottom area, so the size below is the turret's real
    // size and does not stretch with the area.
    turretRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    turretRect->setSizeDelta({turret->m_designHeight, turret->m_designHeight});
    const float rowHeight = HexGrid::GetRowHeight(HexGrid::CellWidthToCellHeight(1.0f));
    // The position is that of the turret's centre, hence the added half height. With a row height
    // of 0.9 and a design height of 2, the centre lies at -(0.9 + 1) = -1.9 and the top edge at
    // -0.9, one row down.
    turretRect->setAnchoredPosition({0.0f, -(rowHeight + turret->m_designHeight / 2.0f)});

    // The aiming area takes every press the display's controls do not.
    GameObject* aimObject = GameObject::Create("AimInput", parent);
    Engine::Canvas* aimCanvas = Engine::UIBuilder::CreateCanvas("AimCanvas", &aimObject->transform(), "UI", 0);
    // The image fills the canvas with alpha 0: it draws nothing and serves as the surface that
    // presses hit.
    Engine::UIBuilder::CreateImage("AimArea", &aimCanvas->transform(), Engine::RectPlacement::Fill(), {0, 0, 0, 0});
    auto* aimInput = aimObject->AddComponent<PlayerAimInput>();
    aimInput->m_camera = camera;

    // The booster bar's own canvas, above the aiming area.
    Engine::Canvas* hudCanvas = Engine::UIBuilder::CreateCanvas("HudCanvas", &hudObject->transform(), "UI", 10);

    // The booster bar along the bottom edge, the combo number over the board, and the panels of booster use.
    BoosterManager* boosterBar = BoosterManager::Create(
        &hudCanvas->transform(),
        {GameItemName::Name::Bomb, GameItemName::Name::Rainbow, GameItemName::Name::Fireball, GameItemName::Name::Lightning},
        &hudCanvas->transform());
    // The link runs both ways: the bar learns of the controller here, and the controller gets the
    // bar in the last lines of this function.
    boosterBar->m_bubbleGame = game;
    // The booster scene, the level scene and the tutorials all get this same manager, so they work
    // with one set of open panels.
    auto* panels = GameObject::Create("Panels", parent)->AddComponent<ScenePanelManager>();
    panels->m_cameraForUI = camera;
    auto* boosterScene = hudObject->AddComponent<BoosterScene>();
    boosterScene->m_scenePanelManager = panels;
    boosterScene->m_effectManager = presentation->m_effectManager;

    // The theme's picture behind the board, the bear to the turret's left and the birds freed by gems.
    Background* background = Background::Create(parent);
    background->m_stage = stage;
    background->m_hud = hud;
    // This is a plain pointer, read once from the controller's context. If the controller took
    // another context later, this field would not follow and would have to be set again.
    background->m_gameContext = game->m_gameContext.get();
    levelScene->m_background = background->gameObject();
    levelScene->m_backgroundTheme = background;
    BearCharacter* bear = BearCharacter::Create(parent, {kMascotX, 0.0f, 0.0f}, kMascotTapSortingOrder);
    bear->m_turret = turret;
    bear->m_stage = stage;
    RescuedBirdManager* birds = RescuedBirdManager::Create(parent, &stage->m_rootRectTransform->transform());
    levelScene->m_rescuedBirdManager = birds;

    // From here on the controller is given the parts it drives. A part added to the scene that the
    // controller has to use needs its line here, as building it alone does not make it known.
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
    game->m_physicsIndicatorController = AimPreviewFactory::Create(parent, game);
    game->m_scene = levelScene;

    // The game scene's panels, and the emission's canvas that takes the tap to skip.
    levelScene->m_scenePanelManager = panels;
    // Each panel opened in this scene through the manager is added here as a template first; the
    // panels themselves are created when they are asked for.
    levelScene->m_scenePanelManager->AddPanelTemplate<BubblePausePanel>();
    levelScene->m_scenePanelManager->AddPanelTemplate<QuitGamePanel>();
    levelScene->m_scenePanelManager->AddPanelTemplate<WinPanel>();
    levelScene->m_scenePanelManager->AddPanelTemplate<SaveAlice_FailPanel>();
    levelScene->m_scenePanelManager->AddPanelTemplate<SaveAlice_StopPanel>();
    // The rescue win's coins fly through the collect show into the counter.
    if (auto* rescueWin = levelScene->m_scenePanelManager->AddPanelTemplate<SaveAlice_WinPanel>())
        rescueWin->m_gameItemCollectEffect = CollectEffectTemplate::Build2(&rescueWin->transform());
    // This has to come after the panel manager is assigned: without one, RegisterPanels returns
    // before it adds the lose panel and the booster purchase.
    levelScene->RegisterPanels();
    levelScene->m_scenePanelManager->AddPanelTemplate<TargetInfoPanel>();
    levelScene->m_scenePanelManager->AddPanelTemplate<RandomBoosterPanel>();
    auto* tutorials = hudObject->AddComponent<TutorialManager>();
    tutorials->m_bubbleGame = game;
    tutorials->m_scenePanelManager = panels;
    // The flag is read whenever the tutorials ask, not copied now, so a change made after the
    // scene was built still counts.
    tutorials->m_isAutoTestMode = [] { return App::s_autoLoadLevelTestMode; };
    levelScene->m_tutorialManager = tutorials;
    GameObject* emitObject = GameObject::Create("EmitAllBubbleController", parent);
    auto* emitter = emitObject->AddComponent<EmitAllBubbleController>();
    // Order 40 puts the tap catcher over the aiming canvas at 0, the bear's tap areas at 5 and the
    // booster bar at 10, and well under the black cover at 700.
    Engine::Canvas* emitCanvas = Engine::UIBuilder::CreateCanvas("EmitCanvas", &emitObject->transform(), "UI", kEmitSortingOrder);
    auto* skipArea = Engine::UIBuilder::CreateImage("TapArea", &emitCanvas->transform(), Engine::RectPlacement::Fill(), {0, 0, 0, 0})
                         ->gameObject()
                         ->AddComponent<Engine::Button>();
    // The click handler holds a reference that can be checked, not a bare pointer, so a tap that
    // comes after the emitter is gone does nothing.
    Engine::Ref<EmitAllBubbleController> emitterRef(emitter);
    skipArea->onClick.Add([emitterRef] {
        if (EmitAllBubbleController* target = emitterRef.get()) target->OnClick();
    });
    Engine::Text* skipLabel = Engine::UIBuilder::CreateText("TapToSkip", &emitCanvas->transform(),
                                                            Engine::RectPlacement::Centered({0, -700}, kTapToSkipSize), "Tap to skip",
                                                            kTapToSkipFontSize, {1, 1, 1, 1});
    // The label is drawn over the tap area; if it took presses itself, a tap on the words would
    // not hit the button's own image.
    skipLabel->setRaycastTarget(false);
    Localize(skipLabel, "TapToSkip");
    emitter->m_tapToSkipLabelTransform = &skipLabel->transform();
    levelScene->m_tapToSkipLabel = &skipLabel->transform();
    // The layer starts switched off. Left active, its full-screen tap area would take the presses
    // meant for aiming and for the booster bar. The pointers to it stay valid while it is
    // inactive, so the controller can be given it below.
    emitObject->SetActive(false);
    game->m_emitAllBubbleController = emitter;
    game->m_boosterManager = boosterBar;
    game->m_boosterScene = boosterScene;
}
}  // namespace

// Nothing is built here: the scene is registered as a function that runs when a scene of that name
// is loaded, so this call has to come before the first load. The lose panel and the booster
// purchase are not among these registrations; RegisterPanels of the level scene sees to them.
void BubbleGameScene::Register() {
    BoardPhysicsScene::RegisterScene();
    LevelScene::RegisterPanelTemplates();
    SaveAliceLayout::Register();
    Engine::SceneManager::Register(BubbleSceneManager::kSceneName, BuildGameScene);
}

}  // namespace Morvu
