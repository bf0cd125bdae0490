#pragma once
// The bubble types.
#include <cstdint>
#include <string_view>

namespace Morvu::BubbleGameNS {

/// The bubble types; each chooses its definition builder, its board record and its view.
struct BubbleKind {
    enum class Type : uint8_t {
        None = 0,
        Color = 1,
        BallReward = 2,
        Animal_1 = 3,
        Animal_3 = 4,
        Animal_7 = 5,
        Empty = 6,
        Wood = 7,
        Iron = 8,
        DirectionalLaser = 9,
        Lightning = 10,
        Bomb = 11,
        ColorClone = 12,
        TintBomb = 13,
        Modified = 14,
        BlackHole = 15,
        Ice = 16,
        LittleSpirit = 17,
        Spirit = 18,
        FireBall = 19,
        Rainbow = 20,
        BigBomb = 21,
        Switch = 22,
        Volcano = 23,
        Smoke = 24,
        GemCollect = 25,
        Slate = 26,
        Iron2 = 27,
        Iron3 = 28,
        Wheel = 29,
        RandomBooster = 30,
        Chameleon = 31,
        Power = 32,
    };

    /// The value of the last type; per-type lists hold LastIndex + 1 entries.
    static constexpr int LastIndex = static_cast<int>(Type::Power);

    /// The type's name ("Color", "GemCollect"); the number itself for a value outside the types.
    static std::string_view ToString(Type type);
};

}  // namespace Morvu::BubbleGameNS
