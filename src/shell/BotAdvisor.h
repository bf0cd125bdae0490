#pragma once
// The level bot as an adviser: it says where a hand should press and let go, in window pixels, and gives
// nothing itself; a test drives the window with real pointer events from what it says.
#include <cstdio>

#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Morvu {

/// Prints one line per piece of advice on its stream:
///   "advice aim FX FY TX TY"  press at (FX, FY), drag to (TX, TY), let go (window pixels, top left origin)
///   "advice tap X Y"          an end panel is up: tap there (its close button, or a reward popup's claim)
///   "advice back"             an end panel is up and has no button to tap: press the back key
///   "advice map open=N"       the level map shows and its last open level of the main group is N
/// An aim is advised again when nothing was fired for a while.
class BotAdvisor : public Engine::Component {
public:
    /// Seconds after which an aim that was not followed is advised again.
    static constexpr float kRepeatAfter = 3.0f;
    /// Seconds between two "back" advices while a panel stays up.
    static constexpr float kBackInterval = 1.0f;
    /// The press starts this far above the turret's front slot, in world units.
    static constexpr float kPressHeight = 1.5f;

    explicit BotAdvisor(std::FILE* out = stdout) : m_out(out) {}

protected:
    void Start() override;

private:
    Engine::Routine AdviseCo();

    std::FILE* m_out;
};

}  // namespace Morvu
