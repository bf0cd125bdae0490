#pragma once
// The art and colours of one bubble colour.
#include <memory>

#include "engine/core/Math.h"
#include "engine/math/Gradient.h"

namespace Engine {
class Sprite;
}

namespace Morvu::BubbleGameNS {

/// One colour's sprites and tints.
class BubbleColorSkinDesc {
public:
    /// baseSprite for 0, extraPigmentSprite for 1, gemSprite for 2, none otherwise.
    std::shared_ptr<Engine::Sprite> GetByIndex(int index) const;

    std::shared_ptr<Engine::Sprite> baseSprite;
    std::shared_ptr<Engine::Sprite> extraPigmentSprite;
    std::shared_ptr<Engine::Sprite> gemSprite;
    std::shared_ptr<Engine::Sprite> fragileColorSprite;
    std::shared_ptr<Engine::Sprite> gem2Sprite;
    /// Tint of the dotted aim preview.
    Engine::Color color;
    /// Colour over lifetime of the colour-match sparks.
    Engine::Gradient gradient;
    /// Colour of the line aim preview.
    Engine::Color indicatorColor;
    /// Start colour of a shot's trail.
    Engine::Color trailColor;
    /// Skin number of the rescued bird.
    int colorIndex = 0;
};

}  // namespace Morvu::BubbleGameNS
