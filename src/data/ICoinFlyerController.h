#pragma once
// What screens need of a coin flyer controller: start a swarm towards a receiver, and stop them all.
#include <optional>

#include "data/CoinFlyerSetupParam.h"
#include "engine/core/Math.h"

namespace Morvu {

class ICoinFlyerReceiver;

class ICoinFlyerController {
public:
    virtual ~ICoinFlyerController() = default;
    /// A swarm into the controller's own coin counter.
    virtual void AddCoinFlyers(Engine::Vector3 startPosition, int coinCount,
                               std::optional<CoinFlyerSetupParam> param) = 0;
    /// A swarm of `coinCount` coins (at least 1) from `startPosition` into `receiver`; the swarm adds the
    /// coins to the inventory itself when its last coin has landed.
    virtual void AddCoinFlyers(ICoinFlyerReceiver* receiver, Engine::Vector3 startPosition, int coinCount,
                               std::optional<CoinFlyerSetupParam> param) = 0;
    /// Ends every swarm at once; their coins still reach the inventory.
    virtual void StopFlyers() = 0;
};

}  // namespace Morvu
