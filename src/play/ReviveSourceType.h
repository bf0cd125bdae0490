#pragma once

namespace Morvu::BubbleGameNS {

/// How a revive was paid.
enum class ReviveSourceType : int { None = 0, Coin = 1, IAP = 2, Video = 3 };

}  // namespace Morvu::BubbleGameNS
