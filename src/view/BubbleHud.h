#pragma once
// The heads-up display of the game scene.
#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Button;
}

namespace Morvu::BubbleGameNS {

class TopBarUI;
class UIScoreProgressBar;

/// The screen-space controls drawn over the board; answers the board's questions about the top bar.
class BubbleHud : public Engine::Component {
public:
    /// Seconds the goal counter takes to reach a new count.
    static constexpr float kTargetCountDuration = 0.3f;

    /// World bounds of the top bar; empty bounds at the origin without one.
    Engine::Bounds GetTopbarBounds() const;
    /// The top bar uses its compact layout.
    bool IsTopBarInTightMode() const;
    /// The top bar's score bar with its stars, or null.
    UIScoreProgressBar* GetStarProgressBar() const;
    /// World position where collected gems reach the goal counter: its drop point, else the top bar's middle.
    Engine::Vector3 GetGemDropPoint() const;
    /// Moves the goal counter on to the goal's current count.
    void UpdateTargetWithAnimation();

    TopBarUI* m_topUI = nullptr;
    /// The turret's swap button (over the ring's centre) and its cancel-booster button, or null.
    Engine::Button* m_swapButton = nullptr;
    Engine::Button* m_cancelBoosterButton = nullptr;
    /// The goal counter's drop point, or null.
    Engine::Transform* m_gemDropPoint = nullptr;
    /// The count the goal counter shows.
    int32_t m_shownTargetCount = 0;
};

}  // namespace Morvu::BubbleGameNS
