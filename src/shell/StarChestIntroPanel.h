#pragma once
// The star chest's introduction on the map: a page that explains the chest, with a continue button.
#include "core/UIPanel.h"

namespace Engine {
class Transform;
}

namespace Morvu::LevelMapNS {

/// Its continue button, its close button and the back key answer Close.
class StarChestIntroPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Close = 1 };

    CompletionCode m_completionCode = CompletionCode::None;
    Engine::Ref<Engine::Button> m_continueButton;

    void OnCloseClick() override;
    void OnBackKeyClick() override { OnCloseClick(); }

    /// Registers the template's builder with the panel factory.
    static void RegisterTemplate();
    static StarChestIntroPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }
};

}  // namespace Morvu::LevelMapNS
