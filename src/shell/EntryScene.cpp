/*
 * Runs the loading screen from its construction to the hand-over to the game. ShowScene starts
 * ShowSceneCo, which waits for the app's initialisation, loads the level map and bubble scenes
 * ahead, waits for s_readyToGo and then for a full progress bar. ProgressBarCo animates that bar
 * alongside, and the two meet through m_skipProgressBarFill: the show sequence raises it, the bar
 * routine then finishes the fill. HandOverCo shows the next scene and keeps this one up until
 * another camera exists, then unloads it. m_isBusy blocks the back key during these sequences.
 */
#include "shell/EntryScene.h"

#include "core/BackKeyBehaviour.h"
#include "core/PlatformSupport.h"
#include "core/UILoading.h"
#include "data/MorvuAnalytics.h"
#include "data/TimeSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/App.h"
#include "shell/EntrySceneManager.h"
#include "core/GameSceneManager.h"
#include "data/AudioManager.h"
#include "data/Player.h"
#include "engine/kernel/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorArt.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "play/BubbleGame.h"
#include "shell/BubbleSceneManager.h"
#include "shell/LevelMap.h"
#include "shell/LevelSceneManager.h"

namespace Morvu {
namespace {
constexpr Engine::Color kBackdropColor{0.10f, 0.14f, 0.26f, 1.0f};
constexpr Engine::Color kTextColor{0.95f, 0.95f, 0.97f, 1.0f};
constexpr int kTitleFontSize = 120;
constexpr int kStatusFontSize = 48;
constexpr Engine::Color kBarBackColor{0.05f, 0.07f, 0.14f, 1.0f};
constexpr Engine::Color kBarFillColor{0.98f, 0.74f, 0.20f, 1.0f};
constexpr Engine::Vector2 kBarSize{760.0f, 44.0f};
constexpr Engine::Vector2 kBarPosition{0.0f, -330.0f};
constexpr float kBarBorder = 6.0f;
// Above the canvases of the scenes loaded ahead behind it (their HUDs and overlays go up to 40), so none of
// them shows through before it is stopped; below the popups (50 and up), which may open over it.
constexpr int kCanvasSortingOrder = 45;

// Formats a duration for the log with three decimals, so 1.23456 becomes "1.235"; snprintf cuts
// off whatever does not fit the buffer.
std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Builds the scene's objects in code. The EntryScene component is added before the camera, status
// text and bar exist, so its pointers to them are null until the lines below fill them in.
void BuildEntryScene(Engine::Scene&) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    Engine::GameObject* root = Engine::GameObject::Create(EntrySceneManager::kSceneName);
    auto* entry = root->AddComponent<EntryScene>();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("EntryCamera", &root->transform());
    cameraObject->transform().setPosition({0, 0, -10});
    entry->m_camera = cameraObject->AddComponent<Engine::Camera>();
    entry->m_camera->setBackgroundColor(kBackdropColor);
    Engine::Canvas* canvas = UIBuilder::CreateCanvas("Canvas", &root->transform(), "UI", kCanvasSortingOrder);
    UIBuilder::CreateImage("Backdrop", &canvas->transform(), RectPlacement::Fill(), kBackdropColor);
    UIBuilder::CreateText("Title", &canvas->transform(), RectPlacement::Centered({0.0f, 200.0f}, {900.0f, 200.0f}),
                          "Morvu", kTitleFontSize, kTextColor);
    entry->m_statusText = UIBuilder::CreateText("Status", &canvas->transform(),
                                                RectPlacement::Centered({0.0f, -200.0f}, {900.0f, 100.0f}),
                                                "Loading...", kStatusFontSize, kTextColor);
    // The back is 772 by 56 around a bar of 760 by 44, which leaves a rim of 6 units on each side.
    UIBuilder::CreateImage("ProgressBack", &canvas->transform(),
                           RectPlacement::Centered(kBarPosition, kBarSize + Engine::Vector2{kBarBorder * 2, kBarBorder * 2}),
                           kBarBackColor);
    entry->m_progressFillImage =
        UIBuilder::CreateImage("ProgressFill", &canvas->transform(), RectPlacement::Centered(kBarPosition, kBarSize), kBarFillColor);
    // The filled type makes the fill amount, from 0 to 1, decide how much of the bar is drawn; the
    // progress routine animates that amount and leaves the size alone.
    entry->m_progressFillImage->setType(Engine::Image::Type::Filled);
    entry->m_progressFillImage->setFillMethod(Engine::Image::FillMethod::Horizontal);
}
}  // namespace

void EntryScene::Register() { Engine::SceneManager::Register(EntrySceneManager::kSceneName, BuildEntryScene); }

// Publishing the pointer is what makes EntrySceneManager report the scene as loaded.
void EntryScene::Awake() { EntrySceneManager::s_entryScene = this; }

void EntryScene::OnDestroy() {
    // Cleared only when it still points here, so the end of an older instance cannot wipe the
    // pointer of a newer one.
    if (EntrySceneManager::s_entryScene == this) EntrySceneManager::s_entryScene = nullptr;
}

void EntryScene::Start() { StartRoutine(SetupCo()); }

Engine::Routine EntryScene::SetupCo() {
    co_await Engine::NextFrame();
    if (m_progressFillImage) m_progressFillImage->setFillAmount(0.0f);
    m_isSetup = true;
}

void EntryScene::HideScene() { gameObject()->SetActive(false); }

bool EntryScene::IsSceneActive() const { return gameObject()->activeSelf(); }

// Added on enable and removed on disable, so a hidden entry scene does not answer the back key and
// repeated showing does not pile up listeners.
void EntryScene::OnEnable() { m_backKeyListener = BackKeyBehaviour::s_onBackKeyClickEvent2.Add([this] { OnBackKeyClick(); }); }

void EntryScene::OnDisable() {
    BackKeyBehaviour::s_onBackKeyClickEvent2.Remove(m_backKeyListener);
    m_backKeyListener = 0;
}

void EntryScene::OnBackKeyClick() {
    if (!m_isBusy) PlatformSupport::Instance().RequestExitGame();
}

void EntryScene::ShowScene() {
    Engine::Log::Info("Show entry scene, frameCount:" + std::to_string(Engine::Time::frameCount()));
    // The object has to be active before the routine starts, since deactivating it ends its
    // routines.
    gameObject()->SetActive(true);
    StartRoutine(ShowSceneCo());
}

// The order of the waits matters: the player and audio are used only after the app's
// initialisation, and the hand-over starts only once both scenes are cached, the app is ready and
// the bar is full.
Engine::Routine EntryScene::ShowSceneCo() {
    m_isBusy = true;
    // Started here, well before the flag is raised below, because ProgressBarCo begins by setting
    // m_skipProgressBarFill to false and would otherwise erase the request to finish.
    StartRoutine(ProgressBarCo());
    co_await Engine::WaitUntil([] {
        const App* app = App::Instance();
        return app && app->m_isInitCompleted();
    });
    if (UILoading* loading = UILoading::Instance()) loading->Hide(false);
    MorvuAnalytics::Instance().FirstTimeEnterMenuScene();
    co_await Engine::NextFrame();

    if (Player* player = Player::Instance()) player->AutoLogin();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusicLevel();
    co_await CacheSceneCo();

    // Nothing to collect or release here: objects go when their scene or owner goes.
    co_await Engine::NextFrame();

    co_await Engine::WaitUntil([] { return s_readyToGo; });
    // Raised only after the app is ready; ProgressBarCo sees it and fills the bar to 1, which ends
    // the wait below. Without a bar image that wait passes at once.
    m_skipProgressBarFill = true;
    if (m_statusText) m_statusText->setText("Ready");
    co_await Engine::WaitUntil([this] { return !m_progressFillImage || m_progressFillImage->fillAmount() >= 1.0f; });

    m_isBusy = false;
    const Player* player = Player::Instance();
    // A player at level 1 goes straight into the first level; any other level, or no player
    // object, leads to the level map.
    StartRoutine(HandOverCo(player && player->GetPlayerLevel() == 1));
}

// Without a bar it ends at once. Otherwise it runs up to three fills in turn, and only the last of
// them reaches 1, so a full bar means that the skip flag was raised.
Engine::Routine EntryScene::ProgressBarCo() {
    m_skipProgressBarFill = false;
    Engine::Image* bar = m_progressFillImage;
    if (!bar) co_return;
    bar->setFillAmount(0.0f);
    co_await Engine::NextFrame();

    Engine::Tween fill = Engine::Tweens::Fill(*bar, kFirstFill, kFirstFillSeconds);
    if (m_skipProgressBarFill) {
        fill.Kill();
        co_await Engine::NextFrame();
    } else {
        // Polls once a frame until the first fill ends by itself or the flag cuts it short. The
        // tween is killed either way, so it cannot compete with the next fill for the same bar.
        while (true) {
            if (!fill.IsActive() || m_skipProgressBarFill) {
                fill.Kill();
                co_await Engine::NextFrame();
                break;
            }
            co_await Engine::NextFrame();
        }
    }
    // Reached with the flag set when start-up finished during the first fill: the bar runs from
    // wherever it stands to 1 in 0.25 s and the second fill is skipped.
    if (m_skipProgressBarFill) {
        Engine::Tweens::Fill(*bar, 1.0f, kQuickFinishSeconds);
        co_return;
    }
    Engine::Tween slowFill = Engine::Tweens::Fill(*bar, kSecondFill, kSecondFillSeconds);
    co_await Engine::WaitUntil([this] { return m_skipProgressBarFill; });
    // The slow fill stops first: left running, it would pull the full bar back below 1 once the finish
    // ends, and the show sequence waiting for a full bar could miss it.
    slowFill.Kill();
    Engine::Tweens::Fill(*bar, 1.0f, kFinishSeconds);
}

// Loads the two game scenes ahead unless they already exist, at high background loading priority.
// The caller awaits it, so the hand-over cannot begin before both loads are over.
Engine::Routine EntryScene::CacheSceneCo() {
    float started = Engine::Time::realtimeSinceStartup();
    const Engine::ThreadPriority oldPriority = Engine::Application::backgroundLoadingPriority();
    Engine::Application::setBackgroundLoadingPriority(Engine::ThreadPriority::High);
    Engine::Log::Info(std::string("mvProfile: Start cache scene, oldPriority:") + Engine::Application::PriorityName(oldPriority));
    if (!LevelSceneManager::s_levelMap) {
        if (LevelSceneManager* manager = LevelSceneManager::Instance()) co_await manager->LoadSceneCo(nullptr);
        if (auto* map = LevelMapNS::LevelMap::Instance()) map->OnSceneLoadedForCache();
        Engine::Log::Info("mvProfile: End cache level scene, " + Seconds(Engine::Time::realtimeSinceStartup() - started));
        // Restarting the clock makes the second log line give the bubble scene's own time instead
        // of the sum of both.
        started = Engine::Time::realtimeSinceStartup();
    }
    if (!BubbleSceneManager::s_bubbleGame) {
        if (BubbleSceneManager* manager = BubbleSceneManager::Instance()) co_await manager->LoadSceneCo(nullptr);
        // Loaded only in advance, the game is stopped right away. The cast gives null when the
        // pointer is empty or holds another type, and the stop is then skipped.
        if (auto* game = dynamic_cast<BubbleGameNS::BubbleGame*>(BubbleSceneManager::s_bubbleGame)) game->OnSceneStop();
        Engine::Log::Info("mvProfile: End cache bubble scene, " + Seconds(Engine::Time::realtimeSinceStartup() - started));
    }
    // Puts back the priority found on entry, so the raised one lasts only for these loads.
    Engine::Application::setBackgroundLoadingPriority(oldPriority);
}

// Sets the busy flag again, as ShowSceneCo cleared it just before starting this routine.
Engine::Routine EntryScene::HandOverCo(bool firstLevel) {
    m_isBusy = true;
    co_await Engine::NextFrame();
    if (!firstLevel) MorvuAnalytics::Instance().FirstTimeClickPlayInMenuScene();
    if (m_camera) m_camera->setDepth(-1.0f);
    if (App* app = App::Instance()) {
        if (firstLevel)
            app->ShowBubbleGameScene(LevelName(0, 0), {}, 0);
        else
            app->ShowLevelScene(nullptr);
    }
    co_await Engine::NextFrame();
    GameSceneManager* scenes = GameSceneManager::Instance();
    // This scene stays up while the transition runs; with no scene manager there is nothing to
    // wait for.
    co_await Engine::WaitWhile([scenes] { return scenes && scenes->m_isInTransition(); });
    // Two cameras means this scene's own and at least one more, so the entry camera does not go
    // before another can draw.
    co_await Engine::WaitUntil([] { return Engine::Camera::allCamerasCount() >= 2; });
    m_isBusy = false;
    OnSceneStop();
    // Last: deactivating the object ends this routine.
    gameObject()->SetActive(false);
}

// The completion is reported before the unload is requested; the pointer that DestroyScene uses is
// cleared later, by OnDestroy.
void EntryScene::OnSceneStop() {
    if (TimeSystem* time = TimeSystem::Instance()) time->OnEntrySceneCompleted();
    if (EntrySceneManager* manager = EntrySceneManager::Instance()) manager->DestroyScene();
}

}  // namespace Morvu
