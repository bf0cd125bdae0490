#pragma once
// The level chest's introduction on the map: how far the player is from the next level chest.
#include "core/UIPanel.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::LevelMapNS {

/// Its close button and the back key answer Close. Once open, the label shows the levels passed since
/// the previous chest out of the levels between the two chests ("Completed" past the last chest) and
/// fades in; the next frame the bar appears and fills to that share.
class LevelChestIntroPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Close = 1 };

    /// Seconds of the label's fade-in and of the bar's fill.
    static constexpr float kLabelFadeSeconds = 0.25f;
    static constexpr float kFillSeconds = 0.25f;

    CompletionCode m_completionCode = CompletionCode::None;
    /// The progress bar: its object (frame and fill) and its fill.
    Engine::Ref<Engine::GameObject> m_progressBar;
    Engine::Ref<Engine::Image> m_fillImage;
    Engine::Ref<Engine::Text> m_progressLabel;

    void OnCloseClick() override;
    void OnBackKeyClick() override { OnCloseClick(); }

    /// Registers the template's builder with the panel factory.
    static void RegisterTemplate();
    static LevelChestIntroPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine ShowProgressCo();
};

}  // namespace Morvu::LevelMapNS
