/*
 * Looks products up in a map filled on the first call; emplace keeps the first of two products
 * sharing an id.
 */
#include "data/IapProductCollection.h"

namespace Morvu {

MorvuIAPProduct* IapProductCollection::GetProduct(const std::string& productId) {
    if (m_productMap.empty())
        for (const auto& product : m_products) m_productMap.emplace(product->productId, product.get());
    auto it = m_productMap.find(productId);
    return it == m_productMap.end() ? nullptr : it->second;
}

}  // namespace Morvu
