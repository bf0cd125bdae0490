#pragma once
// The panel after a won level.
#include "core/UIPanel.h"

namespace Engine {
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// The win panel's least form: the stars and score of the level, and Next, Retry and Close.
class WinPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Next = 1, Retry = 2, Close = 3 };

    CompletionCode m_completionCode = CompletionCode::None;
    Engine::Ref<Engine::Button> m_nextButton;
    Engine::Ref<Engine::Button> m_retryButton;
    Engine::Ref<Engine::Text> m_nextLabel;
    Engine::Ref<Engine::Text> m_resultLabel;
    BubbleGame* m_bubbleGame = nullptr;

    void Show(BubbleGame* bubbleGame);
    /// The next button reads as the mini game.
    void SetNextLevelIsMiniGame();
    void OnCloseClick() override;
    void OnBackKeyClick() override { OnCloseClick(); }
    void OnNextClick();
    void OnRetryClick();

    static void RegisterTemplate();
    static WinPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }
};

}  // namespace Morvu::BubbleGameNS
