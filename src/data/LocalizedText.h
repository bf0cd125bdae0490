#pragma once
// Shows a term's text in the current language on the label of its object, and again whenever the language
// changes.
#include <string>

#include "engine/core/Event.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Button;
class Text;
}

namespace Morvu {

class LocalizedText : public Engine::Component {
public:
    std::string m_term;

    void SetTerm(std::string term);
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::ListenerId m_listener = 0;
};

/// Puts a `LocalizedText` showing `term` on `label`; returns the label.
Engine::Text* Localize(Engine::Text* label, const std::string& term);
/// The same for the label of `button` (its first text below it); returns the button.
Engine::Button* Localize(Engine::Button* button, const std::string& term);

}  // namespace Morvu
