#pragma once
// The purchase front-end between the game's panels and the purchase store: initialises the store with
// retries, runs one purchase or restore at a time, takes what the store delivers, keeps the purchase
// record, and confirms finished purchases to the store only once their items are granted and saved.
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "data/IStoreAdaptor.h"
#include "engine/core/Event.h"
#include "engine/kernel/Routine.h"

namespace Morvu {

struct MorvuIAPProduct;

/// The purchase promotion, told of every product that is bought (the live-ops system implements it).
class IIAPPromotion {
public:
    virtual ~IIAPPromotion() = default;
    virtual void OnProductIsBought(const std::string& productId) = 0;
};

class MorvuIAP : public Singleton<MorvuIAP>, public IStoreListener {
public:
    enum class PurchasingResult : int { None = 0, Purchased = 1, Fail = 2 };

    /// The persisted purchase record, kept in the preference store as Base64 of its JSON.
    class MorvuProductRecord {
    public:
        struct Record {
            std::vector<std::string> productsId;
            std::vector<std::string> transactionID;
            int tryBuyCount = 0;

            template <typename Self, typename Visitor>
            static void Fields(Self& self, Visitor& v) {
                v("productsId", self.productsId);
                v("transactionID", self.transactionID);
                v("tryBuyCount", self.tryBuyCount);
            }
        };

        static constexpr const char* kStoreKey = "morvuIAPRecords";

        void Init(MorvuIAP* iap);
        /// An empty, null or unreadable stored text gives an empty record.
        void LoadRecord();
        /// Writes the record and flushes the preference store.
        void SaveRecord();
        bool HasRecord(const std::string& productId) const;
        bool HasTransaction(const std::string& transactionID) const;
        /// Appends both ids (also when already listed) and saves.
        void AddRecord(const std::string& productId, const std::string& transactionID);
        void AddTransactionRecord(const std::string& transactionID);
        /// Counts a started run without saving.
        void IncreaseTryBuyCount();
        int GetTryBuyCount() const;
        void PopulateProduct();

        bool isStarterBundleBought() const { return m_isStarterBundleBought; }
        const Record* record() const { return m_record.get(); }

        std::unique_ptr<Record> m_record;
        std::string m_starterBundleProductID = "starter_pack";

    private:
        bool m_isStarterBundleBought = false;
    };

    /// Seconds of real time between the checks of a running store initialisation, and before a failed one
    /// is started again.
    static constexpr float kInitPollSeconds = 1.0f;
    static constexpr float kInitRetrySeconds = 30.0f;
    static constexpr const char* kPurchaseCountPrefix = "iap_";

    Engine::Event<> m_onStoreInitializedEvent;
    std::string m_productIdInPurchasing;
    std::vector<std::string> m_productsWillBeRestored;
    MorvuProductRecord m_productRecord;
    bool m_isIapInitialized = false;
    int m_verifyingCount = 0;

    PurchasingResult purchaseResult() const { return m_purchaseResult; }
    bool isPurchasing() const { return m_isPurchasing; }

    /// The store the front-end works with; set before the component starts (the desktop store otherwise).
    void SetStoreAdaptor(std::unique_ptr<IStoreAdaptor> store);
    IStoreAdaptor* storeAdaptor() const { return m_store.get(); }
    /// The purchase promotion to tell of bought products; null when there is none.
    static inline IIAPPromotion* s_promotion = nullptr;

    bool IsIAPInitialized() const { return m_isIapInitialized; }
    bool IsVerifying() const { return m_verifyingCount > 0; }
    bool CanBuyProduct(const std::string&) const { return true; }
    bool IsPayUser() const;
    MorvuIAPProduct* GetMorvuProduct(const std::string& productId) const;
    StoreProduct* GetStoreProduct(const std::string& productId) const;

    /// Starts a purchase run; false (and nothing changed) while a delivery is processed, a run is active,
    /// the restore queue holds entries or the store is not initialised.
    bool PurchaseProduct(const std::string& productId);
    /// Starts a restore run under the same conditions; only the Apple store restores anything.
    void RestorePurchase();
    /// The bookkeeping of a purchase whose items the caller has granted: ad removal, the promotion, the
    /// player's purchase counters, a save of every store, the record, and last the store's confirmation.
    /// A transaction the record already lists was booked before: it is only confirmed to the store.
    void ConfirmPurchaseProduct(MorvuIAPProduct& product);
    /// Queues an unrecorded transaction of a known product for restore; drops an unknown consumable.
    void TryAutoRestoreProduct(StoreProduct& storeProduct, MorvuIAPProduct* product);
    void IncreasePurchaseCount(const std::string& productId);
    int GetPurchaseCount(const std::string& productId) const;

    /// Adds the product's game items to the player's inventory.
    static void GrantProductItems(const MorvuIAPProduct& product);
    /// Drains the restore queue (the application object calls it every frame once it has started): each
    /// queued product whose transaction is not recorded is granted, then confirmed.
    void RestoreIAPProduct();

    // The store's calls.
    void OnStoreInitialized() override;
    PurchaseProcessingResult ProcessPurchase(StoreProduct& product) override;
    void OnPurchaseFail(const std::string& productId) override;
    void OnTransactionsRestored(bool success);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Routine InitIAPCo();
    Engine::Routine PurchaseCo(std::string productId);
    Engine::Routine RestoreCo();
    Engine::Routine ProcessPurchaseCo(std::string productId);
    bool MayStartRun() const;
    std::vector<IStoreAdaptor::CatalogEntry> Catalog() const;

    PurchasingResult m_purchaseResult = PurchasingResult::None;
    bool m_isPurchasing = false;
    std::unique_ptr<IStoreAdaptor> m_store;
};

}  // namespace Morvu
