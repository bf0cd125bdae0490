#pragma once
// The kinds of level goal.
#include <cstdint>

namespace Morvu::BubbleGameNS {

enum class BubbleGameTargetType : int32_t { None = 0, ClearAllColorBubble = 1, Collect = 2, ClearBubble = 3 };

}  // namespace Morvu::BubbleGameNS
