#pragma once
// The switch bubble rules.
#include <cstdint>

#include "board/BubbleController.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

/// Keeps every switch bubble in step with the shot the turret has loaded: the same colour, and switched off
/// (out of colour matching) while a colourless shot is loaded. Called by the turret when it loads its front
/// slot.
class BubbleSystem::SwitchBubbleController : public BubbleSystem::BubbleController {
public:
    /// Seconds of each half of an animated recolouring.
    static constexpr float kScaleDuration = 0.12f;
    /// The colour picture's scale at the turn.
    static constexpr float kShrinkScale = 0.6f;
    /// Switches more rows than this above the stage's top edge recolour at once.
    static constexpr int kAnimatedRowsAboveTop = 2;

    /// Switches every switch bubble on.
    void SwithOn();
    /// Switches every switch bubble off.
    void SwitchOff();
    /// Gives every switch bubble the colour, at once or animated in the visible rows; holds a busy lock
    /// meanwhile.
    void ChangeColor(uint8_t color, bool instant);
    bool HasBubble() const;
    /// The colour of the first switch bubble, 0 without one.
    uint8_t PeekColor() const;
    /// Whether the first switch bubble is switched off; false without one.
    bool PeekIsOff() const;

    bool m_isAnimating = false;

private:
    Engine::Routine SwitchOnCo();
    Engine::Routine ChangeColorCo(uint8_t color, bool instant);
    /// The first switch bubble, or null.
    const OnBoardBubble* First() const;
};

}  // namespace Morvu::BubbleGameNS
