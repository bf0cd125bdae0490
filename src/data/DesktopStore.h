#pragma once
// The purchase store of the desktop build: the game's own products at their dollar prices, no network.
// A setting decides how the next purchase ends. Like a real store it keeps every purchase open until it
// is confirmed (in "desktop_store.json" in the data folder) and delivers open purchases again when it
// starts, and it remembers the non-consumable products the player owns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/IStoreAdaptor.h"

namespace Morvu {

class DesktopStore : public IStoreAdaptor {
public:
    /// How the next purchase ends; after one purchase the setting goes back to Complete.
    enum class PurchaseOutcome : int {
        /// Paid and delivered on the next frame.
        Complete = 0,
        /// Refused by the store.
        Fail = 1,
        /// The player closes the store's dialog.
        Cancel = 2,
        /// Reported as not finished (a pending payment); paid and delivered `m_lateDeliverySeconds` later.
        DeliverLate = 3,
    };

    static constexpr const char* kStateFileName = "desktop_store.json";
    static constexpr const char* kCurrencyCode = "USD";
    static constexpr const char* kTransactionPrefix = "desktop-";

    /// One purchase the store has been paid for.
    struct Transaction {
        std::string productId;
        std::string transactionID;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("productId", self.productId);
            v("transactionID", self.transactionID);
        }
    };
    /// What the store keeps between runs.
    struct State {
        int nextTransaction = 1;
        /// Paid and not yet confirmed, in order of payment.
        std::vector<Transaction> pending;
        /// Confirmed purchases of non-consumable products.
        std::vector<Transaction> owned;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("nextTransaction", self.nextTransaction);
            v("pending", self.pending);
            v("owned", self.owned);
        }
    };

    DesktopStore();
    ~DesktopStore() override;

    void Initialize(const std::vector<CatalogEntry>& catalog, IStoreListener& listener) override;
    bool IsInitializeComplete() const override { return m_isInitialized; }
    bool IsInitializeFailed() const override { return false; }
    StoreProduct* GetProduct(const std::string& productId) override;
    std::vector<StoreProduct*> GetAllProducts() override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(StoreProduct& product) override;
    void RestoreTransactions(std::function<void(bool)> done) override;
    void Tick(float unscaledDeltaTime) override;

    const State& state() const { return m_state; }

    PurchaseOutcome m_nextPurchase = PurchaseOutcome::Complete;
    float m_lateDeliverySeconds = 5.0f;

private:
    struct Scheduled {
        float dueTime = 0.0f;
        int scheduledTick = 0;
        std::function<void()> action;
    };

    void Schedule(float delaySeconds, std::function<void()> action);
    void Deliver(const Transaction& transaction);
    void LoadState();
    void SaveState();
    std::string StatePath() const;

    State m_state;
    std::vector<std::unique_ptr<StoreProduct>> m_products;
    std::vector<Scheduled> m_scheduled;
    IStoreListener* m_listener = nullptr;
    bool m_isInitialized = false;
    bool m_isInitializing = false;
    float m_clock = 0.0f;
    int m_tickCount = 0;
};

}  // namespace Morvu
