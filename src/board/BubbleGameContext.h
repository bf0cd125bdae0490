#pragma once
// The state of the level being played.
#include <cstdint>
#include <memory>

#include "core/LevelItemData.h"
#include "core/LevelName.h"

namespace Morvu::BubbleGameNS {

class BubbleLevelDef;

/// The per-level state every part of the game scene reads: radii, flags, seed and the level played.
class BubbleGameContext {
public:
    BubbleGameContext() { ResetState(); }

    /// Prepares the context for a new play; the radii, the set-up flag and the seed stay.
    void ResetState();
    /// The level item's definition when it is a bubble level.
    BubbleLevelDef* levelDef() const;

    float cellRadius = 0.0f;
    float cellInnerRadius = 0.0f;
    float fireBallRadius = 0.0f;
    bool gameIsSetup = false;
    bool gameIsStarted = false;
    bool gameIsPaused = false;
    bool gameIsCompleted = false;
    /// Dropped bubbles are not collected (an editor setting of the start parameter).
    bool dontCollectDropBubble = false;
    /// The level is shown in the black theme, which shows no star flights.
    bool isBlackTheme = false;
    int32_t levelSeed = 0;
    LevelName levelName = LevelName::InvalidLevelName;
    std::shared_ptr<LevelItemData> levelItem;
};

}  // namespace Morvu::BubbleGameNS
