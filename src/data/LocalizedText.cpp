#include "data/LocalizedText.h"

#include "data/LanguageManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Morvu {

void LocalizedText::SetTerm(std::string term) {
    m_term = std::move(term);
    if (isActiveAndEnabled()) Refresh();
}

void LocalizedText::Refresh() {
    // Without a term yet (the component is enabled as it is added, before its term is set) there is
    // nothing to show: the label keeps its text.
    if (m_term.empty()) return;
    if (auto* label = GetComponent<Engine::Text>()) label->setText(LanguageManager2::Instance().GetTr(m_term));
}

void LocalizedText::OnEnable() {
    Engine::Ref<LocalizedText> self(this);
    m_listener = LanguageManager::s_onCurrentLanguageChangedEvent.Add([self] {
        if (LocalizedText* text = self.get()) text->Refresh();
    });
    Refresh();
}

void LocalizedText::OnDisable() {
    LanguageManager::s_onCurrentLanguageChangedEvent.Remove(m_listener);
    m_listener = 0;
}

Engine::Text* Localize(Engine::Text* label, const std::string& term) {
    if (label) label->gameObject()->AddComponent<LocalizedText>()->SetTerm(term);
    return label;
}

Engine::Button* Localize(Engine::Button* button, const std::string& term) {
    if (button) Localize(button->GetComponentInChildren<Engine::Text>(true), term);
    return button;
}

}  // namespace Morvu
