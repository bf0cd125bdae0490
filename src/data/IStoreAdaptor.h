#pragma once
// The glue over a purchase store, as the purchase front-end uses it. Every call and every answer runs on
// the main thread; the store calls back into its listener (`MorvuIAP`).
#include <functional>
#include <string>
#include <vector>

#include "data/StoreProduct.h"

namespace Morvu {

/// What a store hands back: a purchase stays open in the store until it is confirmed.
enum class PurchaseProcessingResult : int { Complete = 0, Pending = 1 };

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnStoreInitialized() = 0;
    /// A paid purchase of `product`, whose transaction id names it.
    virtual PurchaseProcessingResult ProcessPurchase(StoreProduct& product) = 0;
    virtual void OnPurchaseFail(const std::string& productId) = 0;
};

class IStoreAdaptor {
public:
    struct CatalogEntry {
        std::string productId;
        StoreProduct::ProductType type = StoreProduct::ProductType::Consumable;
    };

    virtual ~IStoreAdaptor() = default;
    /// Starts the initialisation with the game's catalog; the store later reports to `listener`.
    virtual void Initialize(const std::vector<CatalogEntry>& catalog, IStoreListener& listener) = 0;
    virtual bool IsInitializeComplete() const = 0;
    virtual bool IsInitializeFailed() const = 0;
    virtual StoreProduct* GetProduct(const std::string& productId) = 0;
    virtual std::vector<StoreProduct*> GetAllProducts() = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    virtual void ConfirmPendingPurchase(StoreProduct& product) = 0;
    /// The Apple store's restore of earlier transactions; `done` receives whether it succeeded.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
    /// Once a frame, with the unscaled frame time: stores that answer later answer from here.
    virtual void Tick(float unscaledDeltaTime) {}
};

}  // namespace Morvu
