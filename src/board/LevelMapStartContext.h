#pragma once
// What the game scene hands back to the level map when a level is left.
#include <memory>

#include "core/GameStartParam.h"
#include "core/LevelName.h"
#include "core/SceneName.h"

namespace Morvu::BubbleGameNS {

class LevelMapStartContext : public GameStartParam {
public:
    /// The level that was played; the map takes it as its current level.
    LevelName playingLevel = LevelName::InvalidLevelName;
    LevelResultStatus levelResultStatus = LevelResultStatus::None;
    /// The map starts the next level at once.
    bool playNext = false;
    /// Reserved; always 0.
    int rate = 0;
    bool showInterstitialOnStartupCauseByWin = false;

    std::shared_ptr<GameStartParam> Clone() const override { return std::make_shared<LevelMapStartContext>(*this); }
};

}  // namespace Morvu::BubbleGameNS
