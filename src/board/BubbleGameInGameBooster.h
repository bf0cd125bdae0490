#pragma once
#include <cstdint>

#include "board/BubbleDef.h"

namespace Morvu::BubbleGameNS {

/// The in-game boosters that booster bubbles stand for.
class BubbleGameInGameBooster {
public:
    enum class Type : int32_t { None = 0, Bomb = 1, Rainbow = 2, Lighting = 3, Fireball = 4 };

    static Type GetTypeFromBubbleDef(const BubbleDef& def);
};

}  // namespace Morvu::BubbleGameNS
