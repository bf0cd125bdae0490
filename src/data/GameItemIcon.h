#pragma once
// An item with the name of the icon that shows it.
#include <string>

namespace Morvu {

class GameItem;

struct GameItemIcon {
    GameItem* item = nullptr;
    std::string icon;
};

}  // namespace Morvu
