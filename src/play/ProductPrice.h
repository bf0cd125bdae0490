#pragma once
// The purchase and the rewarded video of a panel in the level, and the price on its purchase button.
#include <optional>
#include <string>

#include "data/WatchVideoSource.h"
#include "engine/kernel/Routine.h"

namespace Morvu {
struct MorvuIAPProduct;
}

namespace Morvu::BubbleGameNS {

/// "$<dollars>" in the engine's editor, else the store's price of the product; none, with the error
/// "Cannot find product for <id>" in the log, when the store does not list it.
std::optional<std::string> ProductPriceText(const MorvuIAPProduct& product);
/// The level's product of a store id, or null with an error in the log.
MorvuIAPProduct* FindLevelProduct(const std::string& productId);
/// Buys the product through the purchase front-end, which grants and saves its items; `bought` tells the
/// outcome once the routine has ended. The caller awaits it.
Engine::Routine BuyLevelProductCo(std::string productId, bool& bought);
/// Plays a rewarded video with no placement; `rewarded` tells whether it rewarded. The caller awaits it.
Engine::Routine WatchRewardVideoCo(WatchVideoSource source, bool& rewarded);

}  // namespace Morvu::BubbleGameNS
