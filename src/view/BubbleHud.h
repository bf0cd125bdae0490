#pragma once
// The heads-up display of the game scene.
#include "engine/core/Bounds.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class TopBarUI;
class UIScoreProgressBar;

/// The screen-space controls drawn over the board; answers the board's questions about the top bar.
class BubbleHud : public Engine::Component {
public:
    /// World bounds of the top bar; empty bounds at the origin without one.
    Engine::Bounds GetTopbarBounds() const;
    /// The top bar's score bar with its stars, or null.
    UIScoreProgressBar* GetStarProgressBar() const;

    TopBarUI* m_topUI = nullptr;
};

}  // namespace Morvu::BubbleGameNS
