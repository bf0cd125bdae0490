/*
 * Sets the restore button's visibility once, at Start, from the platform, overriding whatever
 * state the scene gave it.
 */
#include "data/CheckIapRestoreAvailable.h"

#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"

namespace Morvu {

void CheckIapRestoreAvailable::Start() {
    const auto platform = Engine::Application::platform();
    if (Engine::GameObject* button = m_restoreButton.get())
        button->SetActive(platform == Engine::PlatformProfile::IPhone || platform == Engine::PlatformProfile::Editor);
}

}  // namespace Morvu
