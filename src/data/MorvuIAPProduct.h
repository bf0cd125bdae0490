#pragma once
// One product the game sells: its store id, shop figures and the game items a purchase grants.
#include <string>
#include <vector>

#include "data/GameItemValue.h"
#include "data/StoreProduct.h"

namespace Morvu {

struct MorvuIAPProduct {
    std::string productId;
    bool isNoneConsumable = false;
    bool removeAd = false;
    float priceInDollar = 0.0f;
    std::string bundleName;
    std::string bundleNameTr;
    float discountRate = 0.0f;
    int moreRate = 0;
    std::vector<GameItemValue> gameItems;
    /// The store's product, bound when the store has initialised; null before and for a product the store
    /// does not list. Not saved.
    StoreProduct* storeProduct = nullptr;
};

}  // namespace Morvu
