#pragma once

namespace Morvu::BubbleGameNS {

/// The boosters a player can choose before a level starts.
enum class BubbleGamePreBoosterType : int { None = 0, SuperShoot = 1, FiveColorBubble = 2, FireElf = 3 };

}  // namespace Morvu::BubbleGameNS
