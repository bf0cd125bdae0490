#pragma once
// The price shown on a purchase button of a panel in the level.
#include <optional>
#include <string>

namespace Morvu {
struct MorvuIAPProduct;
}

namespace Morvu::BubbleGameNS {

/// "$<dollars>" in the engine's editor, else the store's price of the product; none, with the error
/// "Cannot find product for <id>" in the log, when the store does not list it.
std::optional<std::string> ProductPriceText(const MorvuIAPProduct& product);
/// The level's product of a store id, or null with an error in the log.
MorvuIAPProduct* FindLevelProduct(const std::string& productId);

}  // namespace Morvu::BubbleGameNS
