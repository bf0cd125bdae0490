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

namespace Morvu {
namespace {
constexpr Engine::Color kBackdropColor{0.10f, 0.14f, 0.26f, 1.0f};
constexpr Engine::Color kTextColor{0.95f, 0.95f, 0.97f, 1.0f};
constexpr int kTitleFontSize = 120;
constexpr int kStatusFontSize = 48;

void BuildEntryScene(Engine::Scene&) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    Engine::GameObject* root = Engine::GameObject::Create(EntrySceneManager::kSceneName);
    auto* entry = root->AddComponent<EntryScene>();
    Engine::Canvas* canvas = UIBuilder::CreateCanvas("Canvas", &root->transform(), "UI", 0);
    UIBuilder::CreateImage("Backdrop", &canvas->transform(), RectPlacement::Fill(), kBackdropColor);
    UIBuilder::CreateText("Title", &canvas->transform(), RectPlacement::Centered({0.0f, 200.0f}, {900.0f, 200.0f}),
                          "Morvu", kTitleFontSize, kTextColor);
    entry->m_statusText = UIBuilder::CreateText("Status", &canvas->transform(),
                                                RectPlacement::Centered({0.0f, -200.0f}, {900.0f, 100.0f}),
                                                "Loading...", kStatusFontSize, kTextColor);
}
}  // namespace

void EntryScene::Register() { Engine::SceneManager::Register(EntrySceneManager::kSceneName, BuildEntryScene); }

void EntryScene::Awake() { EntrySceneManager::s_entryScene = this; }

void EntryScene::OnDestroy() {
    if (EntrySceneManager::s_entryScene == this) EntrySceneManager::s_entryScene = nullptr;
}

void EntryScene::Start() { StartRoutine(SetupCo()); }

Engine::Routine EntryScene::SetupCo() {
    co_await Engine::NextFrame();
    m_isSetup = true;
}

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
    gameObject()->SetActive(true);
    StartRoutine(ShowSceneCo());
}

Engine::Routine EntryScene::ShowSceneCo() {
    m_isBusy = true;
    co_await Engine::WaitUntil([] {
        const App* app = App::Instance();
        return app && app->m_isInitCompleted();
    });
    if (UILoading* loading = UILoading::Instance()) loading->Hide(false);
    MorvuAnalytics::Instance().FirstTimeEnterMenuScene();
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil([] { return s_readyToGo; });
    m_isBusy = false;
    if (m_statusText) m_statusText->setText("Ready");
}

void EntryScene::OnSceneStop() {
    if (TimeSystem* time = TimeSystem::Instance()) time->OnEntrySceneCompleted();
    if (EntrySceneManager* manager = EntrySceneManager::Instance()) manager->DestroyScene();
}

}  // namespace Morvu
