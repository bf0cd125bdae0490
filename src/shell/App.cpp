/*
 * Brings the game up in stages and then drives it each frame. Awake prepares the online parameters
 * and keeps the boot objects alive; StartCo opens the entry scene, loads the levels, waits a
 * bounded time for analytics and the coin setting, and only then lets the entry scene go on.
 * m_initCompleted, set once the level-dependent systems have been told, opens the per-frame tick
 * and the saves on pause, focus loss and quit. Scene changes and rewarded video clicks save as
 * well, through the same CollectAndSaveData.
 */
#include "shell/App.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "board/BubbleGameStartParam.h"
#include "board/LevelMapStartContext.h"
#include "core/AndroidPlatformSupport.h"
#include "core/BackKeyBehaviour.h"
#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "play/SaveAliceLevelManager.h"
#include "core/PlatformSupport.h"
#include "core/UILoading.h"
#include "data/AdRemoveHelper.h"
#include "data/AppResource.h"
#include "data/AppStatisticManager.h"
#include "data/CoinSystem.h"
#include "data/GameDataConfig.h"
#include "data/GameItem.h"
#include "data/GameSettings.h"
#include "data/GameSystemManager.h"
#include "data/IapLoadingView.h"
#include "data/LivesSystem.h"
#include "data/MorvuAnalytics.h"
#include "data/MorvuFirebase.h"
#include "data/MorvuIAP.h"
#include "data/MorvuRemoteConfig.h"
#include "data/NetworkHelper.h"
#include "data/OnlineParamManager.h"
#include "data/Player.h"
#include "data/RewardVideoHelper.h"
#include "data/StarChestSystem.h"
#include "data/TimeSystem.h"
#include "data/WindowsCustomBackground.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "shell/BubbleSceneManager.h"
#include "shell/EntryScene.h"
#include "shell/EntrySceneManager.h"
#include "shell/LastOnlineTimeStampSystem.h"
#include "shell/LevelSceneManager.h"

namespace Morvu {
namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }

bool IsDesktopOrEditor() {
    const Engine::PlatformProfile platform = Engine::Application::platform();
    return platform == Engine::PlatformProfile::Desktop || platform == Engine::PlatformProfile::Editor;
}

// Loads the file configuration on first use. The result is null without a default instance or when
// loading yields nothing, so callers test it; the configuration object keeps ownership.
const GameFileConfig* FileConfig() {
    GameDataConfig* config = GameDataConfig::DefaultInstance();
    if (!config) return nullptr;
    if (!config->m_fileConfig) config->LoadFileConfig();
    return config->m_fileConfig.get();
}

bool EntrySceneIsSetUp() { return EntrySceneManager::s_entryScene && EntrySceneManager::s_entryScene->IsSetup(); }
}  // namespace

App::App() : m_gameSystemManager(&GameSystemManager::Instance()) {}

LivesSystem* App::m_livesSystem() const { return LivesSystem::Instance(); }
StarChestSystem* App::m_starChestSystem() const { return StarChestSystem::Instance(); }

void App::Awake() {
    Singleton<App>::Awake();
    // A second App leaves Awake here, before it can clear the ready flag or start the clean-up
    // routine.
    if (Instance() != this) return;
    // The flag is static and can outlast an App, so a value from an earlier one is cleared before
    // StartCo gets to SetReady.
    EntryScene::s_readyToGo = false;
    Engine::Scene* scene = gameObject()->scene();
    Engine::Log::Info(std::string("App scene is loaded: ") + BoolText(scene && scene->isLoaded()));
    // Must run before m_canReviveWithIap is read for the log below.
    OnlineParamManager::Instance().Init();
    Engine::Log::Info(std::string("Can revive with IAP: ") + BoolText(OnlineParamManager::Instance().m_canReviveWithIap));
    KeepBootSceneAlive();
    Engine::Application::setTargetFrameRate(kTargetFrameRate);
    AdRemoveHelper::UpdateAdIsRemoved();
    if (!m_sceneManager) m_sceneManager = GameSceneManager::Instance();
    if (!m_lastOnlineTimeStampSystem)
        m_lastOnlineTimeStampSystem = gameObject()->GetComponent<LastOnlineTimeStampSystem>();
    StartRoutine(DestroyStartupObjectsCo());
}

// The boot scene builds the application object on its last root, so that every other root has woken when
// the roots move to the scene that survives loads.
void App::KeepBootSceneAlive() {
    Engine::Scene* scene = gameObject()->scene();
    if (!scene || scene->name() != kSceneName) return;
    for (Engine::GameObject* root : scene->GetRootGameObjects()) Engine::DontDestroyOnLoad(root);
}

// Runs beside StartCo: it begins in Awake and sleeps until the entry scene, which StartCo asks
// for, is set up. The startup object stays until then.
Engine::Routine App::DestroyStartupObjectsCo() {
    co_await Engine::WaitUntil(EntrySceneIsSetUp);
    Engine::Log::Info("Destroy startup objects frameCount:" + std::to_string(Engine::Time::frameCount()));
    if (m_startupObject) Engine::Destroy(m_startupObject);
    m_startupObject = nullptr;
}

// Each listener captures this or is tied to this object's active time, so the handles are kept for
// OnDisable to remove.
void App::OnEnable() {
    // Needs to be in place before StartCo initializes the service, or the success event could pass
    // unheard.
    m_analyticsReadyListener = MorvuFirebase::m_onInitSuccessEvent.Add([this] { StartRoutine(UpdateUserPropertyCo()); });
    m_sceneTransitionListener = GameSceneManager::s_onSceneTransitionEvent.Add([this] { CollectAndSaveData(false); });
    m_rewardVideoListener = RewardVideoHelper::s_onClickRewardVideoEvent.Add([this](const std::string&) {
        CollectAndSaveData(false);
    });
    // The back key does nothing while the loading overlay, a rewarded video or the purchase view is up.
    m_backKeyBlocker = BackKeyBehaviour::AddBlocker([] {
        // The views are looked up on each question, so one created after OnEnable still blocks the
        // key, and a missing one does not.
        const UILoading* loading = UILoading::Instance();
        const AppResource* resource = AppResource::Instance();
        const IapLoadingView* iapView = resource ? resource->m_iapLoadingView.get() : nullptr;
        return (loading && loading->IsShow()) || RewardVideoHelper::IsPlayingVideo() ||
               (iapView && iapView->gameObject()->activeInHierarchy());
    });
}

void App::OnDisable() {
    MorvuFirebase::m_onInitSuccessEvent.Remove(m_analyticsReadyListener);
    GameSceneManager::s_onSceneTransitionEvent.Remove(m_sceneTransitionListener);
    RewardVideoHelper::s_onClickRewardVideoEvent.Remove(m_rewardVideoListener);
    BackKeyBehaviour::RemoveBlocker(m_backKeyBlocker);
    // Zeroed so that no handle of a removed listener is kept.
    m_analyticsReadyListener = m_sceneTransitionListener = m_rewardVideoListener = m_backKeyBlocker = 0;
}

// Runs after each success event of the analytics service, one frame later; without statistics
// nothing is sent.
Engine::Routine App::UpdateUserPropertyCo() {
    co_await Engine::NextFrame();
    AppStatisticManager* statistics = AppStatisticManager::Instance();
    if (!statistics) co_return;
    MorvuAnalytics::Instance().SetUserProperty(statistics->GetLaunchCount(), statistics->m_playDays);
    MorvuAnalytics::Instance().TrackPlayDays(statistics->m_playDays);
}

void App::Start() { StartRoutine(StartCo()); }

// Each co_await hands the frame back, so Update and the other routines run between the stages.
// That is why m_initCompleted is raised only after the level-dependent part, and SetReady comes
// after both bounded waits.
Engine::Routine App::StartCo() {
    // 1. The window, the analytics service, the purchase front-end, the entry scene.
    if (IsDesktopOrEditor()) StartRoutine(SetupWindowCo());
    // Begun this early so that it can proceed while the levels load; WaitForAnalyticsCo then waits
    // only for what is left.
    MorvuFirebase::Initialize();
    MorvuAnalytics::Instance().FirstTimeLaunchGame();
    m_iap = MorvuIAP::Instance();
    if (UILoading* loading = UILoading::Instance()) loading->Hide(true);
    ShowMenuScene();
    co_await Engine::NextFrame();

    // 2-3. The level registry (the term tables load with the language manager).
    LevelManager* levels = LevelManager::Instance();
    // Without a registry the start goes on, with 0 as the last unlocked index.
    if (levels) {
        levels->LoadLevel();
        // This wait has no time limit: nothing below runs until the registry reports its levels
        // loaded.
        co_await Engine::WaitUntil([levels] { return levels->m_isLevelLoaded; });
    } else {
        Engine::Log::Error("App: the boot scene has no level registry");
    }

    // 4. Everything that needs the levels, then the game is ready. Rescue levels whose main level was won
    // before (by an older version, or on a win whose unlock was not saved) open now.
    if (auto* rescue = BubbleGameNS::SaveAliceLevelManager::Instance())
        if (const Player* player = Player::Instance()) rescue->SyncLevel(player->GetPlayerLevel_Pass() - 1);
    m_gameSystemManager->OnLevelLoaded();
    const int lastUnlocked = levels ? levels->GetLastUnlockedLevelIndex(0) : 0;
    // Turns the index from zero into a level number from one: index 0 is reported as level 1.
    PlatformSupport::Instance().SetLevel(lastUnlocked + 1);
    // Holds on every start for which the last unlocked index is still 0, so the call is repeated
    // until a further level opens.
    if (lastUnlocked == 0) MorvuAnalytics::Instance().LevelUP(LevelName(0, 0));
    GameSettings::Instance().RestoreState();
    // From the next frame on Update ticks the systems, and a pause, focus loss or quit saves.
    m_initCompleted = true;

    // 5-6. Once the entry scene is set up, the boot scene goes; its objects stay.
    co_await Engine::WaitUntil(EntrySceneIsSetUp);
    KeepBootSceneAlive();  // also what was added to the boot scene after it was built
    // The roots have to be moved out first, since unloading takes down what is still in the scene.
    Engine::SceneManager::UnloadSceneAsync(kSceneName);
    if (Engine::Scene* active = Engine::SceneManager::GetActiveScene()) {
        std::string name = active->name();
        // Lower case makes the search below match "TestBoard" as well as "testboard". The
        // parameter is unsigned char because tolower is undefined for negative values other than
        // EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.find("test") != std::string::npos)
            if (UILoading* loading = UILoading::Instance()) loading->Hide(false);
    }

    // 7-9. The bounded waits, then the entry scene may go on.
    co_await WaitForAnalyticsCo();
    co_await SetupCoinSystemCo();
    // Reached even when a wait above ran out, so a slow service delays the entry scene but does
    // not hold it for good.
    EntryScene::SetReady();
    if (IsDesktopOrEditor()) WindowsCustomBackground::LoadBackground();
}

// Waits frame by frame until the service is up or the budget is spent. A timeout is only reported;
// the caller goes on either way.
Engine::Routine App::WaitForAnalyticsCo() {
    float budget = kAnalyticsWaitSeconds;
    // The log measures by the real clock, while the budget is counted down in unscaled frame
    // times, so the two figures may differ a little.
    const double started = Engine::Time::realtimeSinceStartup();
    while (budget >= 0.0f && !MorvuFirebase::IsInitilized()) {
        budget -= Engine::Time::unscaledDeltaTime();
        co_await Engine::NextFrame();
    }
    Engine::Log::Info("mvProfile: Wait for analytics, time used:" +
                      TimeSystem::DurationText(Engine::Time::realtimeSinceStartup() - started));
    if (budget < 0.0f) MorvuAnalytics::ReportException("Wait for analytics timeout!");
}

// Settles the coin-to-play setting from the remote configuration when that is worth waiting for,
// and otherwise falls back to 0. A missing or disabled coin system leaves the setting untouched.
Engine::Routine App::SetupCoinSystemCo() {
    CoinSystem* coins = CoinSystem::Instance();
    if (!coins || !coins->m_isCoinSystemEnabled) co_return;

    // Stays true only for a new player with internet and, on Android, Google Play services; each
    // test can only switch it off. Missing statistics count as not new.
    bool enableJoinCoinToPlayTest = true;
    if (Engine::Application::platform() == Engine::PlatformProfile::Android) {
        auto* android = PlatformSupport::CastToPlatform<AndroidPlatformSupport>();
        if (android && !android->IsGooglePlayServicesAvailable()) enableJoinCoinToPlayTest = false;
    }
    if (!NetworkHelper::HasInternet()) enableJoinCoinToPlayTest = false;
    AppStatisticManager* statistics = AppStatisticManager::Instance();
    if (!statistics || !statistics->IsNewPlayer()) enableJoinCoinToPlayTest = false;
    Engine::Log::Info(std::string("Setup coinsys, enableJoinCoinToPlayTest:") + BoolText(enableJoinCoinToPlayTest));
    float budget = kCoinSystemWaitSeconds;
    const double started = Engine::Time::realtimeSinceStartup();

    // Ends when the remote value arrives, when the setting was made elsewhere meanwhile, or when
    // the budget falls below zero. With the flag off it does not run at all.
    while (enableJoinCoinToPlayTest && budget >= 0.0f && !coins->IsEnableCoinToPlayLaterInited()) {
        MorvuRemoteConfig* remote = MorvuRemoteConfig::Instance();
        if (remote && remote->IsReady()) {
            coins->SetupEnableCoinToPlayLater(remote->m_unlockCoinToPlayLater);
            // Leaves without another frame's wait, so a configuration that is ready at once costs
            // no time.
            break;
        }
        co_await Engine::NextFrame();
        budget -= Engine::Time::unscaledDeltaTime();
    }
    Engine::Log::Info("mvProfile: Setup coin system completed, time used:" +
                      TimeSystem::DurationText(Engine::Time::realtimeSinceStartup() - started));
    if (!coins->IsEnableCoinToPlayLaterInited()) {
        coins->SetupEnableCoinToPlayLater(0);
        // The budget is below zero only if the loop ran it out, so a player for whom the wait was
        // skipped is not reported as a timeout.
        if (budget < 0.0f) MorvuAnalytics::ReportException("Setup coin system timeout!");
    }
}

// Sizes the window from the configuration or from the display. The editor and a set
// s_keepWindowSize leave the window as it is.
Engine::Routine App::SetupWindowCo() {
    co_await Engine::NextFrame();
    if (Engine::Application::platform() == Engine::PlatformProfile::Editor || s_keepWindowSize) co_return;
    const GameFileConfig* config = FileConfig();
    int width = 0;
    int height = 0;
    // A missing configuration takes the display branch, the same as autoResolution.
    if (config && !config->autoResolution) {
        width = config->windowWidth;
        height = config->windowHeight;
    } else {
        int displayWidth = 0;
        int displayHeight = 0;
        if (!Engine::Display::MainDisplaySize(displayWidth, displayHeight)) co_return;
        // The height is a share of the display's and the width follows from the height, so the
        // window has the same proportions on every display, up to the fraction each cast cuts off.
        height = static_cast<int>(kWindowHeightOfDisplay * static_cast<float>(displayHeight));
        width = static_cast<int>(kWindowWidthPerHeight * static_cast<float>(height));
    }
    // A configured width or height of 0 or less ends here, and the window keeps its present size.
    if (width < 1 || height < 1) {
        Engine::Log::Error("App: the window size " + std::to_string(width) + "x" + std::to_string(height) +
                           " of the configuration is kept out");
        co_return;
    }
    Engine::Display::SetWindowSize(width, height);
}

void App::Update() {
    // Frames pass while StartCo waits for the levels; the systems must not be ticked before
    // OnLevelLoaded.
    if (!m_initCompleted) return;
    if (MorvuIAP* iap = m_iap.get()) iap->RestoreIAPProduct();
    // Unscaled time keeps the systems running at their normal pace when the game is slowed or
    // paused through the time scale.
    m_gameSystemManager->OnTick(Engine::Time::unscaledDeltaTime());
    RestoreOfflineTime();
}

// Hands the time spent away to the systems once. It is called each frame, because the stamp may
// receive its time at any moment after the start.
void App::RestoreOfflineTime() {
    LastOnlineTimeStampSystem* stamp = m_lastOnlineTimeStampSystem.get();
    if (!stamp || stamp->m_offlineTime <= 0.0f) return;
    const float seconds = stamp->m_offlineTime;
    Engine::Log::Info("RestoreOfflineTime " + TimeSystem::FloatText(seconds));
    m_gameSystemManager->OnRestoreOfflineTime(seconds);
    // Cleared after the handover; otherwise the next frame would credit the same seconds again.
    stamp->m_offlineTime = 0.0f;
}

// Like the two methods below, does nothing when there is no scene manager.
void App::ShowMenuScene() {
    if (GameSceneManager* scenes = m_sceneManager.get()) scenes->StartScene(EntrySceneManager::Instance(), nullptr);
}

void App::ShowLevelScene(std::shared_ptr<BubbleGameNS::LevelMapStartContext> context) {
    if (GameSceneManager* scenes = m_sceneManager.get()) scenes->StartScene(LevelSceneManager::Instance(), std::move(context));
}

void App::ShowBubbleGameScene(const LevelName& levelName, std::vector<BubbleGameNS::BubbleGamePreBoosterType> preBoosters,
                              int coinToPlay) {
    // Held by a shared pointer, so the parameters can outlive this call while the scene changes.
    auto param = std::make_shared<BubbleGameNS::BubbleGameStartParam>();
    param->levelName = levelName;
    param->preBoosters = std::move(preBoosters);
    param->coinToPlay = coinToPlay;
    if (GameSceneManager* scenes = m_sceneManager.get()) scenes->StartScene(BubbleSceneManager::Instance(), param);
}

void App::CollectAndSaveData(bool force) { m_gameSystemManager->CollectAndSaveData(force); }

bool App::IsHighEndDevice() {
    if (Engine::Application::platform() != Engine::PlatformProfile::Android) return true;
    // SDL gives the memory in MiB and the division drops the remainder, so at least 2048 is
    // needed: 2047 gives 1 and fails, 2048 gives 2 and passes. Other platforms have already
    // answered true.
    return SDL_GetSystemRAM() / 1024 > 1;
}

bool App::IsFourPartVersion(const std::string& version) { return std::count(version.begin(), version.end(), '.') == 3; }

// Needs both a four-part version and debugAccess in the file configuration; if the configuration
// is missing the answer is false.
bool App::IsDebugVersion() {
    if (!IsFourPartVersion(Engine::Application::version())) return false;
    const GameFileConfig* config = FileConfig();
    return config && config->debugAccess;
}

// Reports at most once in this App's life that the player cannot pay for the current level. The
// flag is set only on a report, so a player who could still pay at one pause is checked again at
// the next.
void App::TrackPlayerCoinless() {
    if (m_playerCoinlessIsTracked) return;
    Player* player = Player::Instance();
    CoinSystem* coins = CoinSystem::Instance();
    if (!player || !player->m_inventory || !coins) return;
    const GameItem* coin = player->m_inventory->GetItem(GameItemName::Name::Coin);
    // An inventory without a coin entry counts as 0 coins.
    const int have = coin ? coin->value : 0;
    // The player's level counts from one and LevelName takes an index, so level 5 asks for index
    // 4. Having exactly the price is enough: 10 coins against a price of 10 report nothing.
    if (have < coins->GetCoinForLevel(LevelName(0, player->GetPlayerLevel() - 1), false)) {
        Engine::Log::Info("player coinless is tracked");
        m_playerCoinlessIsTracked = true;
        MorvuAnalytics::Instance().ExitGameWithCoinsless();
    }
}

void App::OnApplicationPause(bool paused) {
    Engine::Log::Info(std::string("OnApplicationPause: ") + BoolText(paused));
    // Only going into the pause matters. Before the start is complete there is nothing loaded that
    // should be saved.
    if (!paused || !m_initCompleted) return;
    CollectAndSaveData(false);
    TrackPlayerCoinless();
}

void App::OnApplicationFocus(bool focused) {
    Engine::Log::Info(std::string("OnApplicationFocus: ") + BoolText(focused));
    // Acts on losing focus only, under the same start condition as a pause.
    if (focused || !m_initCompleted) return;
    CollectAndSaveData(false);
    if (AppStatisticManager* statistics = AppStatisticManager::Instance()) statistics->TrackOnLoseFocus();
}

void App::OnApplicationQuit() {
    Engine::Log::Info("OnApplicationQuit");
    // A quit during the start saves nothing, so half-loaded state is not written.
    if (m_initCompleted) CollectAndSaveData(false);
}

void App::OnDestroy() {
    Engine::Log::Info("App OnDestroy");
    Singleton<App>::OnDestroy();
}

}  // namespace Morvu
