#pragma once
// A list of products, looked up by id.
#include <string>
#include <vector>

#include "data/MorvuIAPProduct.h"

namespace Morvu {

class IAPProducts {
public:
    /// The first item of that id, or null.
    MorvuIAPProduct* GetProductById(const std::string& productId) const {
        for (MorvuIAPProduct* item : items)
            if (item && item->productId == productId) return item;
        return nullptr;
    }

    std::vector<MorvuIAPProduct*> items;
};

}  // namespace Morvu
