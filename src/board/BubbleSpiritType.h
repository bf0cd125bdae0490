#pragma once
// The kinds of spirit.
#include <cstdint>

namespace Morvu::BubbleGameNS {

/// The kind of a spirit (`BubbleSpirit::SpiritType`); kept apart from the spirit so that the solve queue can
/// name it without the spirit's class.
enum class BubbleSpiritType : uint8_t { None = 0, FireElf = 1, Rocket = 2 };

}  // namespace Morvu::BubbleGameNS
