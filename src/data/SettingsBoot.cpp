/*
 * Creates the settings services under one object and opens the language panel on request. Install
 * restores the saved settings and then adds the audio, language, statistics and online parts. The
 * panel manager is built at the first request and reused later, and a routine closes the panel
 * once it has a completion code.
 */
#include "data/SettingsBoot.h"

#include "core/ScenePanelManager.h"
#include "data/AppStatisticManager.h"
#include "data/AudioManager.h"
#include "data/GameOnlineSystem.h"
#include "data/GameSettings.h"
#include "data/LanguageManager.h"
#include "data/LanguagePanel.h"
#include "data/SoundMuteKey.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"

namespace Morvu {

SettingsBoot* SettingsBoot::Install(Engine::Transform* parent) {
    // The settings are restored before the audio and language managers exist, so the saved values
    // are in place when those are created.
    GameSettings::Instance().RestoreState();
    auto* object = Engine::GameObject::Create("Settings", parent);
    auto* boot = object->AddComponent<SettingsBoot>();
    AudioManager::Create(&object->transform());
    LanguageManager::Create(&object->transform());
    LanguagePanel::RegisterTemplate();
    Engine::GameObject::Create("AppStatisticManager", &object->transform())->AddComponent<AppStatisticManager>();
    GameOnlineSystem::Instance();
    object->AddComponent<SoundMuteKey>();
    return boot;
}

void SettingsBoot::ShowLanguagePanel() {
    if (!m_panels) {
        Engine::GameObject* panels = Engine::GameObject::Create("Panels", &transform());
        auto* manager = panels->AddComponent<ScenePanelManager>();
        manager->m_panelRootTransform = &Engine::GameObject::Create("PanelRoot", &panels->transform())->transform();
        manager->AddPanelTemplate<LanguagePanel>();
        m_panels = manager;
    }
    StartRoutine(LanguagePanelCo());
}

Engine::Routine SettingsBoot::LanguagePanelCo() {
    LanguagePanel* panel = m_panels ? m_panels->GetOrCreatePanel<LanguagePanel>() : nullptr;
    if (!panel) co_return;
    panel->OpenPanel();
    // The panel may be destroyed during the wait. The reference then tests false, which ends the
    // wait and skips the close, where a raw pointer would dangle.
    Engine::Ref<LanguagePanel> ref(panel);
    auto open = [ref] { return ref && ref->m_completionCode == LanguagePanel::CompletionCode::None; };
    co_await Engine::WaitWhile(open);
    if (ref) ref->ClosePanel();
}

}  // namespace Morvu
