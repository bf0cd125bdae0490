#pragma once
// The popup that tells the player there is no connection; it answers Close.
#include "core/UIPanel.h"

namespace Engine {
class Transform;
}

namespace Morvu {

/// Its continue button, its close button and the back key all answer Close.
class NoConnectionPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Close = 1 };

    CompletionCode m_completionCode = CompletionCode::None;
    Engine::Ref<Engine::Button> m_continueButton;

    void OnCloseClick() override;
    void OnBackKeyClick() override;

    /// The popup's template: a message, a continue button below it and a close button in the corner.
    static NoConnectionPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }
};

}  // namespace Morvu
