/*
 * Adds click handlers at Start to a button on the same object, if there is one.
 */
#include "data/ButtonClickSound.h"

#include "data/AudioManager.h"
#include "engine/ui/Button.h"

namespace Morvu {

void ButtonClickSound::Start() {
    m_button = GetComponent<Engine::Button>();
    if (Engine::Button* button = m_button.get())
        button->onClick.Add([] {
            // Looked up at each click, so a click without a manager is just silent.
            if (AudioManager* manager = AudioManager::Instance()) manager->PlayButton();
        });
}

void VibrationButton::Start() {
    m_button = GetComponent<Engine::Button>();
    if (Engine::Button* button = m_button.get()) button->onClick.Add([] {});
}

}  // namespace Morvu
