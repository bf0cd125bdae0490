#pragma once
// The level's pause panel and the confirmation that leaving a played level costs it.
#include <string>

#include "core/UIPanel.h"

namespace Engine {
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// Shows the level's name and the goal's progress and answers Close, Restart or Home; the first choice
/// wins, and the back key answers Close.
class BubblePausePanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Close = 1, Restart = 2, Home = 3 };

    CompletionCode m_completionCode = CompletionCode::None;
    Engine::Ref<Engine::Button> m_restartButton;
    Engine::Ref<Engine::Button> m_homeButton;
    Engine::Ref<Engine::Text> m_levelNameLabel;
    /// Each holds a text label inside.
    Engine::Ref<Engine::GameObject> m_collectGemTarget;
    Engine::Ref<Engine::GameObject> m_collectBubbleTarget;
    BubbleGame* m_bubbleGame = nullptr;

    /// Stores the controller, opens the panel and fills its view.
    void Show(BubbleGame* bubbleGame);
    void UpdateView();
    void OnBackKeyClick() override { OnCloseClick(); }
    void OnCloseClick() override;
    void OnRestartClick();
    void OnHomeClick();

    static void RegisterTemplate();
    static BubblePausePanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    void Answer(CompletionCode code);
};

/// Asks whether to leave a level that has been played; answers Close or Ok. The back key does nothing here.
class QuitGamePanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Close = 1, Ok = 2 };

    CompletionCode m_completionCode = CompletionCode::None;
    Engine::Ref<Engine::Button> m_okButton;
    /// Exactly one shows: the first while lives are unlimited, the second otherwise.
    Engine::Ref<Engine::GameObject> m_contentWithUnlimitedLivesObject;
    Engine::Ref<Engine::GameObject> m_contentNormalObject;

    void OnCloseClick() override;
    void OnOkClick();

    static void RegisterTemplate();
    static QuitGamePanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }
};

}  // namespace Morvu::BubbleGameNS
