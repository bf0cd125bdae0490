#pragma once
// The rescue mode's own endings: the stop panel that frees Alice, the win panel with its coins, and the fail
// panel that offers a retry.
#include "core/UIPanel.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {
class GameItemCollectEffect2;
struct GameItemCollectParam;
}  // namespace Morvu

namespace Morvu::BubbleGameNS {

class SaveAliceManager;

/// After the countdown ran out: the fail animation, then Retry and Quit pop in. Clicks count once they have.
/// The back key does nothing on it.
class SaveAlice_FailPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Quit = 1, Retry = 2 };
    static constexpr float kAnimationLeadIn = 0.4f;
    static constexpr float kButtonPopSeconds = 0.5f;
    static constexpr float kButtonPopInterval = 0.25f;
    static constexpr float kButtonPopStartScale = 0.01f;

    Engine::Ref<Engine::Button> m_quitButton;
    Engine::Ref<Engine::Button> m_retryButton;
    CompletionCode m_completionCode = CompletionCode::None;
    Engine::Ref<Engine::GameObject> m_animation;
    bool m_isBusy = false;

    void OnQuitClick();
    void OnRetryClick();
    void OnInstantiateFromTemplate() override;

    static void RegisterTemplate();
    static SaveAlice_FailPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine StartCo();
    Engine::Routine AnimateButtons();
    Engine::Routine PopIn(Engine::Button* button);
};

/// After a win: a big stop button grows out of the top bar's, and its press drills the drill back and frees
/// Alice. It has no other way out; the back key does nothing on it.
class SaveAlice_StopPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Close = 1 };
    static constexpr float kGrowHold = 0.5f;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kTipsLeadIn = 0.5f;
    static constexpr float kTipsFadeSeconds = 0.25f;
    static constexpr float kAfterPressDelay = 0.1f;
    /// Alice is freed this long after the drill starts back, or when it is home if that comes first.
    static constexpr float kWinAnimationDelay = 0.5f;
    static constexpr float kCloseDelay = 0.5f;
    static constexpr int kLayerOrderOffset = 10;

    Engine::Ref<Engine::Button> m_stopButton;
    CompletionCode m_completionCode = CompletionCode::None;
    SaveAliceManager* m_saveAliceManager = nullptr;
    Engine::Ref<Engine::RectTransform> m_mainTransform;
    bool m_isStopClick = false;
    Engine::Ref<Engine::Text> m_tipsText;

    void OnStopClick() { m_isStopClick = true; }
    void SetupLayer(const std::string& sortingLayerName, int topBarUIOrder);
    void SetData(SaveAliceManager* manager) { m_saveAliceManager = manager; }
    void OnInstantiateFromTemplate() override;

    static void RegisterTemplate();
    static SaveAlice_StopPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine StartCo();
    Engine::Routine AnimateStopButtonCo();
    void PlayAliceWin();
};

/// After the stop panel: Next flies the rescue's coins and answers once they have arrived. The back key does
/// nothing on it.
class SaveAlice_WinPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Next = 1 };
    /// What every rescue win pays.
    static constexpr int kRewardCoins = 30;
    static constexpr float kHideCanvasDelay = 0.2f;
    static constexpr int kCollectEffectOrderOffset = 50;

    Engine::Ref<Engine::Button> m_nextButton;
    /// The collect show's template; without one the coins are granted and saved at once.
    Engine::Ref<GameItemCollectEffect2> m_gameItemCollectEffect;
    Engine::Ref<Engine::Text> m_coinLabel;
    CompletionCode m_completionCode = CompletionCode::None;
    int m_isBusy = 0;

    void OnNextClick();
    void OnInstantiateFromTemplate() override {}

    static void RegisterTemplate();
    static SaveAlice_WinPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine StartCo();
    Engine::Routine CollectCoinCo();
    Engine::Routine DelayHideCanvasCo(float delay);
    Engine::Routine CollectLevelRewardCo(GameItemCollectParam param);
};

}  // namespace Morvu::BubbleGameNS
