#pragma once
// Every product of the game, looked up by product id.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/MorvuIAPProduct.h"

namespace Morvu {

class IapProductCollection {
public:
    /// The product of that id, or null.
    MorvuIAPProduct* GetProduct(const std::string& productId);

    std::vector<std::unique_ptr<MorvuIAPProduct>> m_products;
    /// Built from `m_products` on the first lookup and kept.
    std::unordered_map<std::string, MorvuIAPProduct*> m_productMap;
};

}  // namespace Morvu
