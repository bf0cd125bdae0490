/*
 * Builds the boot scene in code and hands the scene manager the builders of the scenes the shell
 * loads by name. The builder first applies process-wide settings, then creates one root object
 * after another, and ends with the application object, which gets the scene managers and the
 * references it needs from the earlier roots. Registration just stores the builder, so nothing is
 * created until the boot scene is loaded. The order inside the builder matters: components are
 * added so that what a later one relies on already exists.
 */
#include "shell/AppScene.h"

#include "board/PhysicsLayerSettings.h"
#include "core/BackKeyBehaviour.h"
#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "play/SaveAliceLevelManager.h"
#include "core/ScreenOverlay.h"
#include "core/UILoading.h"
#include "data/AdBannerController.h"
#include "data/AppResource.h"
#include "data/CoinSystem.h"
#include "data/GeoSystem.h"
#include "data/IapLoadingView.h"
#include "data/LevelChestSystem.h"
#include "data/LivesSystem.h"
#include "data/MorvuIAP.h"
#include "data/MorvuRemoteConfig.h"
#include "data/Player.h"
#include "data/RewardVideoController.h"
#include "data/SettingsBoot.h"
#include "data/StarChestSystem.h"
#include "data/TimeSystem.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "shell/App.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"
#include "shell/EntryScene.h"
#include "shell/EntrySceneManager.h"
#include "shell/LastOnlineTimeStampSystem.h"
#include "shell/LevelMap.h"
#include "shell/LevelSceneManager.h"

namespace Morvu {
namespace {
// The start-up overlay sorts above the video loading overlay (900 over 800), so it covers that one
// if both are shown during the boot.
constexpr int kStartupSortingOrder = 900;
constexpr int kVideoLoadingSortingOrder = 800;

void BuildAppScene(Engine::Scene&) {
    using Engine::GameObject;
    // Physics layers and settings come before the first object, so no component created below can
    // wake without them.
    BubbleGameNS::PhysicsLayerSettings::Apply();
    SettingsBoot::Install();

    GameObject* systems = GameObject::Create("GameSystems");
    systems->AddComponent<TimeSystem>();
    systems->AddComponent<GeoSystem>();
    systems->AddComponent<CoinSystem>();
    systems->AddComponent<LivesSystem>();
    systems->AddComponent<MorvuRemoteConfig>();
    systems->AddComponent<LevelChestSystem>();
    systems->AddComponent<StarChestSystem>();

    GameObject::Create("Player")->AddComponent<Player>();
    GameObject::Create("MorvuIAP")->AddComponent<MorvuIAP>();
    auto* resource = GameObject::Create("AppResource")->AddComponent<AppResource>();
    // The loading view hangs under the resource object's transform and so shares its life; it is
    // no root of its own.
    resource->m_iapLoadingView = IapLoadingView::Create(&resource->transform());
    auto* video = GameObject::Create("RewardVideoController")->AddComponent<RewardVideoController>();
    video->m_loadingCanvas =
        ScreenOverlay::Create("VideoLoading", &video->transform(), kVideoLoadingSortingOrder, "Loading video...").root;
    GameObject::Create("AdBannerController")->AddComponent<AdBannerController>();
    // With no parent given, this one and the start-up overlay become roots of the scene, like the
    // objects created by name.
    UILoading::Create(nullptr);
    ScreenOverlay startup = ScreenOverlay::Create("Startup", nullptr, kStartupSortingOrder, "Morvu",
                                                  ScreenOverlay::kOpaqueBackdropColor);

    // The application object comes last: when it wakes, every other root of the scene is awake.
    GameObject* app = GameObject::Create(App::kSceneName);
    app->AddComponent<LevelManager>();
    // Takes the rescue mode's settings as the archive is read, so it is in place before that.
    app->AddComponent<BubbleGameNS::SaveAliceLevelManager>();
    // The scene managers sit on the same object as the application, so they live exactly as long
    // as it does and survive scene loads together with it.
    app->AddComponent<GameSceneManager>();
    app->AddComponent<EntrySceneManager>();
    app->AddComponent<LevelSceneManager>();
    app->AddComponent<BubbleSceneManager>();
    app->AddComponent<BackKeyBehaviour>();
    auto* stamp = app->AddComponent<LastOnlineTimeStampSystem>();
    auto* application = app->AddComponent<App>();
    // These two links are set by hand because only this builder holds both ends. The application
    // destroys the start-up root once the entry scene is set up, so the overlay must be handed
    // over here.
    application->m_lastOnlineTimeStampSystem = stamp;
    application->m_startupObject = startup.root;
}
}  // namespace

void AppScene::Register() {
    Engine::SceneManager::Register(App::kSceneName, BuildAppScene);
    EntryScene::Register();
    BubbleGameScene::Register();
    LevelMapNS::LevelMap::RegisterScene();
}

}  // namespace Morvu
