#pragma once
// Where a rewarded video was started; the member name is sent to the host and to analytics.
#include <string>

namespace Morvu {

enum class WatchVideoSource : int {
    None = 0, Harvest = 1, FreeRewardVideo = 2, InGame_5BubbleLeft = 3, Revive = 4, InGame_GameStart = 5,
    RandomBooster = 6, Lose = 7, Win = 8, ChestTreasure = 9, CollectItem = 10, SpinWheel = 11, LivesShop = 12,
    LevelStart = 13, Win_Level_Double = 14, FoxTreasure = 15
};

/// The member name ("Revive"); the number as text for a value outside the list.
std::string ToString(WatchVideoSource source);

}  // namespace Morvu
