#pragma once
// What the player's revive choice gave.
#include <vector>

#include "board/BubbleDef.h"
#include "play/ReviveSourceType.h"

namespace Morvu::BubbleGameNS {

/// The outcome of the revive choice: colour bubbles to add, booster bubbles to hand out, how it was paid.
class ReviveResultInfo {
public:
    int colorBubbleCount = 0;
    std::vector<BubbleDef> boosterList;
    ReviveSourceType sourceType = ReviveSourceType::None;

    void Reset() {
        colorBubbleCount = 0;
        boosterList.clear();
        sourceType = ReviveSourceType::None;
    }
};

}  // namespace Morvu::BubbleGameNS
