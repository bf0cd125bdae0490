#include "board/BubbleGameContext.h"

#include "board/BubbleLevelDef.h"

namespace Morvu::BubbleGameNS {

void BubbleGameContext::ResetState() {
    levelItem.reset();
    levelName = LevelName::InvalidLevelName;
    gameIsStarted = false;
    gameIsPaused = false;
    gameIsCompleted = false;
}

BubbleLevelDef* BubbleGameContext::levelDef() const {
    if (levelItem == nullptr) return nullptr;
    return dynamic_cast<BubbleLevelDef*>(levelItem->levelDef.get());
}

}  // namespace Morvu::BubbleGameNS
