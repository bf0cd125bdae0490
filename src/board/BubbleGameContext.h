#pragma once
// The state of the level being played.
#include <cstdint>
#include <memory>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleGamePreBoosterType.h"
#include "core/LevelItemData.h"
#include "core/LevelName.h"
#include "core/SceneName.h"
#include "data/WatchVideoSource.h"

namespace Morvu::BubbleGameNS {

class BubbleGameStartParam;
class BubbleLevelDef;

/// The per-level state every part of the game scene reads: the level played and its definition, the radii
/// of the shot, the flags of the play, the pre-level boosters, the videos watched, the results and the seed.
/// One per level controller, reused for every play; never saved.
class BubbleGameContext {
public:
    BubbleGameContext() { ResetState(); }

    /// Prepares the context for a new play. The radii, the set-up flag, the coin price, the scores, the seed,
    /// the retry count, the start parameters and the no-retry flag stay.
    void ResetState();
    /// The level item's definition when it is a bubble level; none without an item or definition.
    BubbleLevelDef* levelDef() const;
    /// The start parameters' settings; false without start parameters.
    bool isBlackTheme() const;
    bool useCustomBackground() const;
    bool dontCollectDropBubble() const;

    float cellRadius = 0.0f;
    float cellInnerRadius = 0.0f;
    float fireBallRadius = 0.0f;
    bool gameIsSetup = false;
    bool gameIsStarted = false;
    bool gameIsPaused = false;
    bool gameIsCompleted = false;
    std::vector<WatchVideoSource> watchedRewardVideos;
    std::vector<BubbleGamePreBoosterType> preBoosters;
    std::vector<BubbleGamePreBoosterType> preBoostersByVideo;
    int32_t coinToPlay = 0;
    int32_t coinWin = 0;
    std::vector<BubbleDef> boosterList;
    int32_t stars = 0;
    int32_t lastScore = 0;
    int32_t newScore = 0;
    int32_t levelSeed = 0;
    bool isFirstWin = false;
    LevelName levelName = LevelName::InvalidLevelName;
    std::shared_ptr<LevelItemData> levelItem;
    /// Retries of the level since it was started from outside the game scene; sent with the level's end.
    int32_t retryCount = 0;
    /// The current play's parameters, kept as they are.
    std::shared_ptr<BubbleGameStartParam> startParam;
    bool canNotRetry = false;
    LevelResultStatus levelResultStatus = LevelResultStatus::None;
};

}  // namespace Morvu::BubbleGameNS
