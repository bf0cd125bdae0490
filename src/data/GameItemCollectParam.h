#pragma once
// A reward request for the second collection effect: items with counts, minutes and the world position
// each item's flight starts from.
#include <vector>

#include "data/GameItemValue.h"
#include "engine/core/Math.h"

namespace Morvu {

class GameItem;

struct GameItemCollectParam {
    struct ItemData {
        GameItem* item = nullptr;
        int value = 0;
        /// Minutes.
        int time = 0;
        Engine::Vector3 worldPos{};
    };

    /// Appends the entry's item, count and minutes, starting at `worldPos`.
    void AddItemData(const GameItemValue& itemValue, Engine::Vector3 worldPos) {
        itemDataList.push_back({itemValue.item, itemValue.value, itemValue.time, worldPos});
    }

    std::vector<ItemData> itemDataList;
};

}  // namespace Morvu
