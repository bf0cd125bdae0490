#pragma once
// A reward as its items are named: item names with counts and minutes, turned into the player's own items
// when it is granted.
#include <vector>

#include "data/GameItemName.h"
#include "data/GameItemValue.h"

namespace Morvu {

struct RewardContext {
    struct Entry {
        GameItemName::Name item = GameItemName::Name::None;
        int value = 0;
        /// Minutes.
        int time = 0;
    };

    std::vector<Entry> items;

    /// The reward as a new list of the player's items, in order; an entry whose item the inventory does not
    /// hold is logged and left out.
    std::vector<GameItemValue> ToItemValue() const;
};

}  // namespace Morvu
