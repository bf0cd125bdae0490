/*
 * Looks up the products a level sells, formats their prices, and runs purchases and rewarded
 * videos as routines. Each routine sets its result to false before anything can fail, so an early
 * return reads as a refusal; the referenced flag must outlive the routine.
 */
#include "play/ProductPrice.h"

#include <sstream>

#include "data/GameResources.h"
#include "data/IapBuyProduct.h"
#include "data/MorvuIAP.h"
#include "data/MorvuIAPProduct.h"
#include "data/MorvuIapUtility.h"
#include "data/RewardVideoController.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"

namespace Morvu::BubbleGameNS {

std::optional<std::string> ProductPriceText(const MorvuIAPProduct& product) {
    // The editor shows the product's own dollar price and never asks the store.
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

// The id is taken by value, so the routine keeps its own copy across the wait.
Engine::Routine BuyLevelProductCo(std::string productId, bool& bought) {
    bought = false;
    MorvuIAPProduct* product = FindLevelProduct(productId);
    if (product == nullptr) co_return;
    IapBuyProduct purchase;
    co_await purchase.BuyProductCo(*product);
    bought = purchase.m_isSuccess();
}

Engine::Routine WatchRewardVideoCo(WatchVideoSource source, bool& rewarded) {
    rewarded = false;
    RewardVideoController* videos = RewardVideoController::Instance();
    // When no video starts there is nothing to wait for, and the result stays false.
    if (videos == nullptr || !videos->PlayVideo("", source)) co_return;
    co_await Engine::WaitWhile([videos] { return videos->m_isWatchingVideo(); });
    // Read only after watching has ended, when the outcome is known.
    rewarded = videos->m_shouldReward();
}

}  // namespace Morvu::BubbleGameNS
