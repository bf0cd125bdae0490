/*
 * Turns a source into text through a table indexed by the enum's number.
 */
#include "data/WatchVideoSource.h"

#include <array>
#include <string_view>

namespace Morvu {

std::string ToString(WatchVideoSource source) {
    // The order must follow the enum values: Revive is 4 and finds the fifth name. A new member
    // needs its name here and a larger array size.
    static constexpr std::array<std::string_view, 16> kNames{
        "None", "Harvest", "FreeRewardVideo", "InGame_5BubbleLeft", "Revive", "InGame_GameStart", "RandomBooster",
        "Lose", "Win", "ChestTreasure", "CollectItem", "SpinWheel", "LivesShop", "LevelStart", "Win_Level_Double",
        "FoxTreasure"};
    const int index = static_cast<int>(source);
    if (index >= 0 && index < static_cast<int>(kNames.size())) return std::string(kNames[static_cast<size_t>(index)]);
    return std::to_string(index);
}

}  // namespace Morvu
