#pragma once
// The top bar above the board.
#include "engine/core/Bounds.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class GameModeContext;
class UIScoreProgressBar;

/// The bar that shows the level goal and the score above the board; here the band of the stage it takes.
class TopBarUI : public Engine::Component {
public:
    /// Sizes the bar: the band at the top of `worldBounds` that the bar and the unsafe top padding take.
    void SetupTopBar(const GameModeContext* gameModeContext, const Engine::Bounds& worldBounds,
                     float topBarHeightWorldWithNoPadding, float topPaddingWorld);
    /// The Classic bar's share of the reference height.
    float GetClassicBarReferenceMinHeightRatio(float refHeight) const { return m_looseMinRequiredHeight / refHeight; }
    /// World bounds of the bar.
    Engine::Bounds GetBounds() const { return m_bounds; }
    /// The Classic bar found less height than its loose layout needs and uses the compact one.
    bool IsTight() const { return m_isTight; }

    /// The bar's score bar, or null.
    UIScoreProgressBar* m_scoreProgressbar = nullptr;
    /// Reference heights the Classic bar and the rescue mode's information bar need.
    float m_looseMinRequiredHeight = 192.0f;
    float m_rescueInfoBarMinRequiredHeight = 160.0f;

private:
    Engine::Bounds m_bounds;
    bool m_isTight = false;
};

}  // namespace Morvu::BubbleGameNS
