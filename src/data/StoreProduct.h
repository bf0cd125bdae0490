#pragma once
// A product as the purchase store knows it: its id and type, its latest transaction and its local price.
#include <string>

namespace Morvu {

struct StoreProduct {
    enum class ProductType : int { Consumable = 0, NonConsumable = 1 };

    std::string id;
    ProductType type = ProductType::Consumable;
    /// The latest transaction of this product; empty when there is none.
    std::string transactionID;
    bool hasReceipt = false;
    std::string isoCurrencyCode;
    /// The price in the store's currency.
    double localizedPrice = 0.0;
};

}  // namespace Morvu
