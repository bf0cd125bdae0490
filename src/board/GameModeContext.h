#pragma once
// The rules and screen proportions of the current game mode.
#include "board/BubbleGameModeType.h"

namespace Morvu::BubbleGameNS {

/// What the current mode allows (revive, countdown, endless shots) and the shares of the screen that the
/// stage and the heads-up display lay out with. Ratios are fractions of the screen height. All zero until
/// the scene's first set-up; the display's layout step writes the layout fields, the level start the rules.
class GameModeContext {
public:
    float refScreenWidth = 0.0f;
    float refScreenHeight = 0.0f;
    float topRequiredRatio = 0.0f;
    float topPaddingRatio = 0.0f;
    float boosterBarRequiredRatio = 0.0f;
    float bannerRequiredRatio = 0.0f;
    /// Screen width over height, in pixels.
    float screenAspect = 0.0f;
    bool canRevive = false;
    int countDownStartTimeInSeconds = 0;
    bool infinityAmmo = false;
    /// The mode whose layout is built; None before the first set-up.
    BubbleGameModeType currentGameModeType = BubbleGameModeType::None;
    BubbleGameModeType prevGameModeType = BubbleGameModeType::None;

    bool hasBoosterBar() const { return boosterBarRequiredRatio > 0.0f; }
};

}  // namespace Morvu::BubbleGameNS
