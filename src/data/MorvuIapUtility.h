#pragma once
// The price label of a product: "Loading" until the store has initialised and knows the product.
#include <string>

namespace Morvu {

struct MorvuIAPProduct;

class MorvuIapUtility {
public:
    static constexpr const char* kLoadingText = "Loading";

    static std::string GetFormatPrice(const MorvuIAPProduct* product);
    /// "USD 1,234.50": two decimals, thousands grouped with commas.
    static std::string FormatPrice(const std::string& currencyCode, double price);
};

}  // namespace Morvu
