#pragma once
// The spirits that bubbles release.
#include <cstdint>

namespace Morvu::BubbleGameNS {

/// A spirit released by a fire-elf or rocket bubble, flying to a target bubble.
class BubbleSpirit {
public:
    enum class SpiritType : uint8_t { None = 0, FireElf = 1, Rocket = 2 };
};

}  // namespace Morvu::BubbleGameNS
