#pragma once
// The M key in the window: mutes sound effects and music together when either plays, else turns both on,
// and writes the player's store at once so the choice survives a restart.
#include "engine/kernel/Component.h"

namespace Morvu {

class SoundMuteKey : public Engine::Component {
public:
    /// The toggle itself; true when sound is on afterwards.
    static bool Toggle();

protected:
    void Update() override;
};

}  // namespace Morvu
