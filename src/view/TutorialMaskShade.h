#pragma once
// The shade of a spotlight tutorial: a dark cover over its whole rectangle with round holes cut out of it.
#include <vector>

#include "engine/ui/Graphic.h"

namespace Engine {
class RectTransform;
}

namespace Morvu::BubbleGameNS {

/// Dims its rectangle except inside the ellipses inscribed in the hole rectangles (drawn on the same canvas,
/// in any place of its tree, scaled as they are). Holes that are inactive cut nothing.
class TutorialMaskShade : public Engine::Graphic {
public:
    /// Horizontal bands per hole height: the finer, the rounder the hole's edge.
    static constexpr int kBandsPerHole = 40;

    std::vector<Engine::RectTransform*> m_holes;

    void Draw(SDL_Renderer* renderer, const Engine::GraphicDrawContext& context) override;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
