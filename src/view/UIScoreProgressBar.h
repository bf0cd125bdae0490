#pragma once
// The score bar with its star marks.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class UITopProgressBarStar;

/// The score bar of the top bar: a fill that eases toward the score's share of the bar's top score (1 % above
/// the last star score), and star marks at the star scores, lit one by one as the flying stars reach them.
class UIScoreProgressBar : public Engine::Component {
public:
    /// The top score is the last star score times this.
    static constexpr float kTopScoreFactor = 1.01f;
    /// Share of the remaining gap the fill closes per second.
    static constexpr float kFillEaseRate = 2.0f;
    /// Seconds a lit star takes to shrink from the flying star's size back to its own.
    static constexpr float kStarScaleBackDuration = 0.25f;

    /// The level's star scores, then the top score; places the marks at their shares. Marks beyond the
    /// scores, and all of them when there is no positive top score, are hidden.
    void SetScoreMilestone(std::span<const int> scores);
    /// World position of star mark `index`; the bar's own position for a mark it does not have.
    Engine::Vector3 GetStarPosition(int index) const;
    /// Lights star mark `starIndex`; `inStarWidth` is the world width of the star that just arrived.
    void LightenStar(int starIndex, float inStarWidth);
    /// Empties the bar, drops the scores and turns every mark off.
    void ResetState();
    /// The board's score changed: the fill eases toward its share of the top score. 0 is ignored.
    void OnScoreValueChange(int score);
    int StarMarkCount() const { return static_cast<int>(m_stars.size()); }
    /// The bar's top score, or 0 when it has none.
    int TopScore() const { return m_scoreMilestones.empty() ? 0 : m_scoreMilestones.back(); }

    std::vector<UITopProgressBarStar*> m_stars;
    std::shared_ptr<Engine::Sprite> m_starOnSprite;
    std::shared_ptr<Engine::Sprite> m_starOffSprite;
    Engine::Image* m_fillImage = nullptr;
    std::vector<int> m_scoreMilestones;
    float m_nextPercentage = 0.0f;
    float m_curPercentage = 0.0f;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine LightenStarCo(UITopProgressBarStar* star, float inStarWidth);
    void ShowFill(float amount);

    Engine::ListenerId m_scoreListener = 0;
};

/// Keeps an image at the end of a fill: its anchors follow the fill amount, and it shows only between 3 %
/// and 95 % so that it never sticks out of an empty or full bar.
class UIProgressBarFillFollower : public Engine::Component {
public:
    static constexpr float kShowFrom = 0.03f;
    static constexpr float kShowTo = 0.95f;

    Engine::Image* m_fillImage = nullptr;
    Engine::Image* m_followImage = nullptr;

protected:
    void LateUpdate() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
