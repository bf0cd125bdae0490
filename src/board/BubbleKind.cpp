#include "board/BubbleKind.h"

#include <array>
#include <string>

namespace Morvu::BubbleGameNS {

namespace {
constexpr std::array<std::string_view, BubbleKind::LastIndex + 1> kTypeNames = {
    "None",         "Color",     "BallReward", "Animal_1",   "Animal_3",      "Animal_7",  "Empty",
    "Wood",         "Iron",      "DirectionalLaser", "Lightning", "Bomb",    "ColorClone", "TintBomb",
    "Modified",     "BlackHole", "Ice",        "LittleSpirit", "Spirit",     "FireBall",  "Rainbow",
    "BigBomb",      "Switch",    "Volcano",    "Smoke",      "GemCollect",    "Slate",     "Iron2",
    "Iron3",        "Wheel",     "RandomBooster", "Chameleon", "Power",
};

// Names of the values past the last type, so that a bad value still prints as its number.
const std::array<std::string, 256> kNumberNames = [] {
    std::array<std::string, 256> names;
    for (int i = 0; i < 256; ++i) names[i] = std::to_string(i);
    return names;
}();
}  // namespace

std::string_view BubbleKind::ToString(Type type) {
    const auto index = static_cast<size_t>(type);
    if (index < kTypeNames.size()) return kTypeNames[index];
    return kNumberNames[index];
}

}  // namespace Morvu::BubbleGameNS
