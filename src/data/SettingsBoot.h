#pragma once
// The boot scene's settings, sound, language and usage-statistics objects (the application object saves them).
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Transform;
}

namespace Morvu {

class ScenePanelManager;

class SettingsBoot : public Engine::Component {
public:
    /// Restores the switches, then creates the audio manager, the language manager, the usage statistics,
    /// the day file counter and the M key under one object of the boot scene.
    static SettingsBoot* Install(Engine::Transform* parent = nullptr);
    /// Opens the language panel on top of the boot scene and closes it when it answers.
    void ShowLanguagePanel();

private:
    Engine::Routine LanguagePanelCo();
    Engine::Ref<ScenePanelManager> m_panels;
};

}  // namespace Morvu
