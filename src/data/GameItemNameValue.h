#pragma once
// A reward entry that also names its item.
#include "data/GameItemName.h"

namespace Morvu {

class GameItem;

struct GameItemNameValue {
    GameItemName::Name itemName = GameItemName::Name::None;
    GameItem* item = nullptr;
    int value = 0;
    int time = 0;
};

}  // namespace Morvu
