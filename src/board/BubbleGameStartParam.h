#pragma once
// What a caller hands to the game scene when it starts a level.
#include <memory>
#include <optional>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleLevelDef.h"
#include "core/GameStartParam.h"
#include "core/LevelName.h"
#include "board/BubbleGameModeType.h"
#include "board/BubbleGamePreBoosterType.h"
#include "board/BubbleGameTargetType.h"

namespace Morvu::BubbleGameNS {

class BubbleGameStartParam : public GameStartParam {
public:
    /// Board width of the levels that do not set one.
    static constexpr int kDefaultNumberCellInRow = 11;

    LevelName levelName = LevelName::InvalidLevelName;
    std::vector<BubbleGamePreBoosterType> preBoosters;
    int coinToPlay = 0;
    /// The level content when the level is not taken from the level registry (editor play-tests).
    std::shared_ptr<BubbleLevelDef> levelDef;
    bool isFromEditor = false;
    /// Board width in cells; 0 or less means 11.
    int numberCellInRow = 0;
    bool blackTheme = false;
    bool canNotRetry = false;
    bool useCustomBackground = false;
    int themeIndex = 0;
    bool showInterstitialOnStartupCauseByWin = false;
    BubbleGameTargetType gameTargetType = BubbleGameTargetType::None;
    std::optional<BubbleDef> targetBubbleDef;
    BubbleGameModeType gameModeType = BubbleGameModeType::None;
    bool infinityAmmo = false;
    int countDownStartTimeInSeconds = 0;
    bool dontCollectDropBubble = false;
    std::vector<BubbleGamePreBoosterType> preBoostersByVideo;

    std::shared_ptr<GameStartParam> Clone() const override { return std::make_shared<BubbleGameStartParam>(*this); }

    /// The board width a start parameter asks for: its `numberCellInRow`, or 11 when that is 0 or less or
    /// when the parameter is none or of another kind.
    static int NumberCellInRowOf(const GameStartParam* param);
};

}  // namespace Morvu::BubbleGameNS
