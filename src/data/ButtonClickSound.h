#pragma once
// Plays the shared button click whenever the button on its object is clicked.
#include "engine/kernel/Component.h"

namespace Engine {
class Button;
}

namespace Morvu {

class ButtonClickSound : public Engine::Component {
public:
    Engine::Ref<Engine::Button> m_button;

protected:
    void Start() override;
};

/// Takes the button on its own object and adds a click handler that does nothing.
class VibrationButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> m_button;

protected:
    void Start() override;
};

}  // namespace Morvu
