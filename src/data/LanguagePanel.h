#pragma once
// The language screen: one button per language, the current one marked; a click changes the language
// after 0.1 s, and clicks during the change are ignored.
#include <functional>
#include <string>
#include <vector>

#include "core/UIPanel.h"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

class LanguageSetButton;

class LanguagePanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Close = 1 };
    static constexpr float kChangeDelay = 0.1f;

    CompletionCode m_completionCode = CompletionCode::None;
    std::vector<Engine::Ref<LanguageSetButton>> m_langSetButtons;
    bool m_isBusy = false;

    /// The debug build and its hidden access, answered by the application; both false when unset.
    static inline std::function<bool()> s_isDebugVersion;
    static inline std::function<bool()> s_isDebugAccessGiven;

    void OnCloseClick() override;
    void OnItemClick(LanguageSetButton* button);
    void UpdateCurrentLanguage();
    void OnInstantiateFromTemplate() override;

    /// The template: a title, one button per available locale (its name in its own script) and a close
    /// button.
    static LanguagePanel* BuildTemplate(Engine::Transform* parent);
    /// Makes the template known to the panel factory.
    static void RegisterTemplate();

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine StartCo();
    Engine::Routine ChangeLanguageCo(std::string code);
};

class LanguageSetButton : public Engine::Component {
public:
    std::string m_languageCode;
    Engine::Ref<Engine::Image> m_normalImage;
    Engine::Ref<Engine::Image> m_selectImage;
    Engine::Ref<Engine::Text> m_label;
    Engine::Ref<Engine::Button> m_button;
    Engine::Color m_selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color m_normalColor{0.22f, 0.16f, 0.12f, 1.0f};

    /// What the editor's validation fills in: the button on its object and the children "Selected",
    /// "Normal" and "Label".
    void OnValidate();
    void OnClick();
    void SetSelected(bool isSelected);
    bool isSelected() const;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu
