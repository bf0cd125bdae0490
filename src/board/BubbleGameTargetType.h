#pragma once

namespace Morvu::BubbleGameNS {

/// The kinds of level goal.
enum class BubbleGameTargetType : int { None = 0, ClearAllColorBubble = 1, Collect = 2, ClearBubble = 3 };

}  // namespace Morvu::BubbleGameNS
