#pragma once
// The character that stands beside the turret.
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

/// Base of the character beside the turret; the level controller drives it through these calls, which do
/// nothing here. A subclass draws and animates a character of its own.
class MainCharacter : public Engine::Component {
public:
    enum class State : int { None = 0, Idle = 1, Win = 2, Nervours = 3, Fail = 4 };

    /// Places the character at the end of each scene set-up.
    virtual void Layout() {}
    virtual void SetupForEntryAnimation() {}
    virtual void ShowEntryAnimation() {}
    virtual void PlayAnimation(State state, bool instant) {}
    /// After a round: doubt when the shot achieved nothing, and its end when a later one did.
    virtual void PlayDoubtAnimation() {}
    virtual void CancelDoubt() {}

    /// Height in world units the subclass lays out with.
    float m_characterHeight = 0.0f;
    bool m_isCharacterEnabled = true;
};

}  // namespace Morvu::BubbleGameNS
