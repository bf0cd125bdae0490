/*
 * Builds the price label of a product. Once the store is initialised, the editor profile shows the
 * configured dollar price and other platforms the store's localised price with its currency code.
 */
#include "data/MorvuIapUtility.h"

#include <cmath>
#include <sstream>

#include "data/MorvuIAP.h"
#include "data/MorvuIAPProduct.h"
#include "engine/kernel/Application.h"

namespace Morvu {

std::string MorvuIapUtility::GetFormatPrice(const MorvuIAPProduct* product) {
    MorvuIAP* iap = MorvuIAP::Instance();
    if (!product || !iap || !iap->m_isIapInitialized) return kLoadingText;
    if (Engine::Application::platform() == Engine::PlatformProfile::Editor) {
        std::ostringstream text;
        text << '$' << product->priceInDollar;
        return text.str();
    }
    if (product->storeProduct)
        return FormatPrice(product->storeProduct->isoCurrencyCode, product->storeProduct->localizedPrice);
    return kLoadingText;
}

std::string MorvuIapUtility::FormatPrice(const std::string& currencyCode, double price) {
    const bool negative = price < 0.0;
    // Rounding to whole cents before splitting lets a carry reach the whole part: 1.999 becomes
    // 200 cents and prints as 2.00.
    const long long cents = std::llround(std::fabs(price) * 100.0);
    std::string whole = std::to_string(cents / 100);
    // Stopping above index 0 prevents a leading comma: 1234567 becomes 1,234,567, while 123 stays
    // unchanged.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), ",");
    const long long fraction = cents % 100;
    return currencyCode + " " + (negative ? "-" : "") + whole + "." + (fraction < 10 ? "0" : "") +
           std::to_string(fraction);
}

}  // namespace Morvu
