#pragma once
// What made a bubble burst.
#include <cstdint>

namespace Morvu::BubbleGameNS {

/// The cause handed to a bubble's burst animation.
enum class EffectCauseReason : int32_t {
    None = 0,
    DirectionalLaser = 1,
    Lightening = 2,
    ColorMatch = 3,
    Bomb = 4,
    Rainbow = 5,
    Tint = 6,
    PlayerBubbleCollide = 7,
};

}  // namespace Morvu::BubbleGameNS
