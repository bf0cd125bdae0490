#pragma once
// Shows a term's text in the current language on the label of its object, and again whenever the language
// changes.
#include <string>

#include "engine/core/Event.h"
#include "engine/kernel/Component.h"

namespace Engine {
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

}  // namespace Morvu
