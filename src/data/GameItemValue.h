#pragma once
// A reward entry: a count of an item, or minutes of its time (a grant adds time x 60 seconds).

namespace Morvu {

class GameItem;

struct GameItemValue {
    GameItem* item = nullptr;
    int value = 0;
    /// Minutes.
    int time = 0;
};

}  // namespace Morvu
