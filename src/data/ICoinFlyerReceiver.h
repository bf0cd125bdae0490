#pragma once
// What a coin swarm talks to: where its coins land, the start and end of its flight, and each landing.
#include "engine/core/Math.h"

namespace Morvu {

class ICoinFlyerReceiver {
public:
    virtual ~ICoinFlyerReceiver() = default;
    virtual void OnDropCoin(int coin) = 0;
    virtual Engine::Vector3 GetDropPosition() = 0;
    virtual void BeginDropMode() = 0;
    /// Every BeginDropMode is matched by one EndDropMode; `hintAmount` is the swarm's total.
    virtual void EndDropMode(int hintAmount) = 0;
};

}  // namespace Morvu
