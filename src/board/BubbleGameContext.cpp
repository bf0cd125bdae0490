/*
 * Clears the per-play state and answers queries about the current level and its start parameters,
 * each query giving null or false when the object it depends on is absent.
 */
#include "board/BubbleGameContext.h"

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"

namespace Morvu::BubbleGameNS {

void BubbleGameContext::ResetState() {
    levelItem.reset();
    levelName = LevelName::InvalidLevelName;
    gameIsStarted = false;
    gameIsPaused = false;
    gameIsCompleted = false;
    preBoosters.clear();
    preBoostersByVideo.clear();
    boosterList.clear();
    watchedRewardVideos.clear();
    isFirstWin = false;
    stars = 0;
    coinWin = 0;
    levelResultStatus = LevelResultStatus::None;
}

BubbleLevelDef* BubbleGameContext::levelDef() const {
    if (levelItem == nullptr) return nullptr;
    // The cast gives null both for an empty pointer and for a definition of another class. The
    // result is borrowed, so the item must keep its definition alive while it is used.
    return dynamic_cast<BubbleLevelDef*>(levelItem->levelDef.get());
}

bool BubbleGameContext::isBlackTheme() const { return startParam != nullptr && startParam->blackTheme; }

bool BubbleGameContext::useCustomBackground() const { return startParam != nullptr && startParam->useCustomBackground; }

bool BubbleGameContext::dontCollectDropBubble() const { return startParam != nullptr && startParam->dontCollectDropBubble; }

}  // namespace Morvu::BubbleGameNS
