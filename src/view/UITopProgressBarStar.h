#pragma once
// One star mark of the score bar.
#include "engine/kernel/Component.h"
#include "engine/ui/Image.h"

namespace Morvu::BubbleGameNS {

/// A star mark on the score bar, placed at its star's score.
class UITopProgressBarStar : public Engine::Component {
public:
    Engine::Image* m_starImage = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override { m_starImage = map.Remap(m_starImage); }
};

}  // namespace Morvu::BubbleGameNS
