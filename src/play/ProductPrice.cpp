#include "play/ProductPrice.h"

#include <sstream>

#include "data/GameResources.h"
#include "data/MorvuIAP.h"
#include "data/MorvuIAPProduct.h"
#include "data/MorvuIapUtility.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"

namespace Morvu::BubbleGameNS {

std::optional<std::string> ProductPriceText(const MorvuIAPProduct& product) {
    if (Engine::Application::platform() == Engine::PlatformProfile::Editor) {
        std::ostringstream text;
        text << '$' << product.priceInDollar;
        return text.str();
    }
    const MorvuIAP* iap = MorvuIAP::Instance();
    const StoreProduct* store = iap != nullptr ? iap->GetStoreProduct(product.productId) : nullptr;
    if (store == nullptr) {
        Engine::Log::Error("Cannot find product for " + product.productId);
        return std::nullopt;
    }
    return MorvuIapUtility::FormatPrice(store->isoCurrencyCode, store->localizedPrice);
}

MorvuIAPProduct* FindLevelProduct(const std::string& productId) {
    GameResources* resources = GameResources::Instance();
    MorvuIAPProduct* product = resources != nullptr ? resources->m_iapProductCollection.GetProduct(productId) : nullptr;
    if (product == nullptr) Engine::Log::Error("No product \"" + productId + "\" in the game data");
    return product;
}

}  // namespace Morvu::BubbleGameNS
