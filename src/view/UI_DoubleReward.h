#pragma once
// The claim-or-double popup shown over a reward: one row per item, a button that doubles the reward for a
// rewarded video and one that takes it as it is. It answers once and then removes itself.
#include <vector>

#include "data/GameItemValue.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class Button;
class Canvas;
class Transform;
}  // namespace Engine

namespace Morvu {

class GameItemView;

class UI_DoubleReward : public Engine::Component {
public:
    enum class CompletionCode : int { None = 0, Claim = 1, Double = 2 };

    /// The popup goes this long after it answered, so that its opener reads the answer first.
    static constexpr float kRemoveDelaySeconds = 0.2f;

    Engine::Ref<Engine::Canvas> m_canvas;
    std::vector<Engine::Ref<GameItemView>> m_itemViews;
    Engine::Ref<Engine::Button> m_doubleButton;
    Engine::Ref<Engine::Button> m_claimButton;
    CompletionCode m_completionCode = CompletionCode::None;

    /// Fills one row per item (the rows beyond them hidden) and shows the popup.
    void Show(const std::vector<GameItemValue>& items);
    void OnDoubleClick() { Answer(CompletionCode::Double); }
    void OnClaimClick() { Answer(CompletionCode::Claim); }

    /// An inactive template under `parent`.
    static UI_DoubleReward* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    void Answer(CompletionCode code);
};

}  // namespace Morvu
