#pragma once
// The score bar with its star marks.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Sprite;
}

namespace Morvu::BubbleGameNS {

class UITopProgressBarStar;

/// The score bar of the top bar: its star marks, lit one by one as the flying stars reach them.
class UIScoreProgressBar : public Engine::Component {
public:
    /// World position of star mark `index`; the bar's own position for a mark it does not have.
    Engine::Vector3 GetStarPosition(int index) const;
    /// Lights star mark `starIndex`; `inStarWidth` is the world width of the star that just arrived.
    void LightenStar(int starIndex, float inStarWidth);
    int StarMarkCount() const { return static_cast<int>(m_stars.size()); }

    std::vector<UITopProgressBarStar*> m_stars;
    std::shared_ptr<Engine::Sprite> m_starOnSprite;
    std::shared_ptr<Engine::Sprite> m_starOffSprite;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
