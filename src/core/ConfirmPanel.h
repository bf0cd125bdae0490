#pragma once
// The yes/no popup: shows a question and answers Yes or No.
#include <string>

#include "core/UIPanel.h"

namespace Engine {
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

/// The back key does nothing on it; only its buttons answer.
class ConfirmPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Yes = 1, No = 2 };

    CompletionCode m_completionCode = CompletionCode::None;
    Engine::Ref<Engine::Button> m_buttonYes;
    Engine::Ref<Engine::Button> m_buttonNo;
    Engine::Ref<Engine::Text> m_contentText;

    void SetContent(const std::string& text);
    void OnYesClick();
    void OnNoClick();

    /// The popup's template: the question in the upper part of a box, Yes on the left and No on the right.
    static ConfirmPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }
};

}  // namespace Morvu
