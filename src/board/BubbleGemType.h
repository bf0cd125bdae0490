#pragma once
#include <cstdint>

namespace Morvu::BubbleGameNS {

/// The gem a bubble carries.
enum class BubbleGemType : int32_t { None = 0, Default = 1, Power = 2 };

}  // namespace Morvu::BubbleGameNS
