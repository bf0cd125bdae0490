#pragma once

namespace Morvu::BubbleGameNS {

/// The game modes a level is played in; None is played as Classic.
enum class BubbleGameModeType : int { None = 0, Classic = 1, SaveAlice = 2 };

}  // namespace Morvu::BubbleGameNS
