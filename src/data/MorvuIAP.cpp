/*
 * Sells the game's products through a store adaptor and keeps a record of what was bought. Awake
 * loads the record, Start connects the store in a routine, and purchase and restore runs are
 * routines that wait until a store callback changes m_purchaseResult. A delivery that matches the
 * running purchase ends that run; any other goes to a queue that RestoreIAPProduct grants and
 * confirms later. Deliveries are answered as pending, so a purchase stays open in the store until
 * it is confirmed, and the recorded transaction IDs keep the restore from granting one twice.
 */
#include "data/MorvuIAP.h"

#include <algorithm>

#include "core/AndroidPlatformSupport.h"
#include "core/FileIoUtility.h"
#include "core/PlatformSupport.h"
#include "data/AdRemoveHelper.h"
#include "data/DataSave2.h"
#include "data/DesktopStore.h"
#include "data/GameItem.h"
#include "data/GameResourceHelper.h"
#include "data/GameResources.h"
#include "data/GameStorage.h"
#include "data/GameSystemManager.h"
#include "data/LivesSystem.h"
#include "data/MorvuAnalytics.h"
#include "data/MorvuIAPProduct.h"
#include "data/NetworkHelper.h"
#include "data/OnlineParamManager.h"
#include "data/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/Preferences.h"

namespace Morvu {
namespace {
const bool s_resetsOnShutdown = [] {
    // The promotion pointer is static, so it has to be dropped here or the next runtime would
    // start with the one from the last.
    Engine::Runtime::ShutdownEvent().Add([] { MorvuIAP::s_promotion = nullptr; });
    return true;
}();

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const char* TypeName(StoreProduct::ProductType type) {
    return type == StoreProduct::ProductType::NonConsumable ? "NonConsumable" : "Consumable";
}
}  // namespace

// ---- The purchase record ----

void MorvuIAP::MorvuProductRecord::Init(MorvuIAP*) { LoadRecord(); }

// Reads into a fresh record and swaps it in at the end. Text that cannot be parsed may leave the
// record half filled, so the handler starts over with an empty one; either way m_record is set
// afterwards. An empty text counts as no purchases yet.
void MorvuIAP::MorvuProductRecord::LoadRecord() {
    auto record = std::make_unique<Record>();
    try {
        const std::string text = FileIoUtility::DecodeString(Engine::Preferences::GetString(kStoreKey));
        if (!text.empty()) RecordJson::FromText(text, *record);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Cannot read the purchase record: ") + e.what());
        record = std::make_unique<Record>();
    }
    m_record = std::move(record);
    PopulateProduct();
}

// Only ever turns the flag on; a record without the bundle leaves it as it was.
void MorvuIAP::MorvuProductRecord::PopulateProduct() {
    if (m_record && Contains(m_record->productsId, m_starterBundleProductID)) m_isStarterBundleBought = true;
}

void MorvuIAP::MorvuProductRecord::SaveRecord() {
    if (!m_record) return;
    Engine::Preferences::SetString(kStoreKey, FileIoUtility::EncodeString(RecordJson::ToText(*m_record)));
    if (!Engine::Preferences::Save()) Engine::Log::Error("Cannot write the purchase record");
}

bool MorvuIAP::MorvuProductRecord::HasRecord(const std::string& productId) const {
    return m_record && Contains(m_record->productsId, productId);
}

bool MorvuIAP::MorvuProductRecord::HasTransaction(const std::string& transactionID) const {
    return m_record && Contains(m_record->transactionID, transactionID);
}

// The two lists are not parallel: AddTransactionRecord extends only the transaction list, so an
// index in one says nothing about the other. A product bought twice appears twice in productsId.
void MorvuIAP::MorvuProductRecord::AddRecord(const std::string& productId, const std::string& transactionID) {
    if (!m_record) m_record = std::make_unique<Record>();
    m_record->productsId.push_back(productId);
    m_record->transactionID.push_back(transactionID);
    if (!m_isStarterBundleBought) m_isStarterBundleBought = productId == m_starterBundleProductID;
    SaveRecord();
}

// Notes a further transaction for a product that is already in the record, without adding the
// product a second time.
void MorvuIAP::MorvuProductRecord::AddTransactionRecord(const std::string& transactionID) {
    if (!m_record) m_record = std::make_unique<Record>();
    m_record->transactionID.push_back(transactionID);
    SaveRecord();
}

// Changes the count in memory only; the caller has to call SaveRecord to keep it, as
// PurchaseProduct does.
void MorvuIAP::MorvuProductRecord::IncreaseTryBuyCount() {
    if (m_record) ++m_record->tryBuyCount;
}

int MorvuIAP::MorvuProductRecord::GetTryBuyCount() const { return m_record ? m_record->tryBuyCount : 0; }

// ---- Start-up ----

void MorvuIAP::Awake() {
    Singleton::Awake();
    // A duplicate instance stops here and leaves the purchase record unread.
    if (isDuplicate()) return;
    m_productRecord.Init(this);
}

void MorvuIAP::SetStoreAdaptor(std::unique_ptr<IStoreAdaptor> store) { m_store = std::move(store); }

void MorvuIAP::Start() {
    // An adaptor has to be set before Start to take effect for the initialisation; otherwise the
    // desktop store is used. InitIAPCo relies on m_store being set from here on.
    if (!m_store) m_store = std::make_unique<DesktopStore>();
    Engine::Log::Info("IAP, Init");
    StartRoutine(InitIAPCo());
}

void MorvuIAP::Update() {
    // Unscaled time keeps the store's clock independent of the game's time scale.
    if (m_store) m_store->Tick(Engine::Time::unscaledDeltaTime());
}

std::vector<IStoreAdaptor::CatalogEntry> MorvuIAP::Catalog() const {
    std::vector<IStoreAdaptor::CatalogEntry> catalog;
    if (GameResources* resources = GameResources::Instance())
        for (const auto& product : resources->m_iapProductCollection.m_products)
            catalog.push_back({product->productId, product->isNoneConsumable ? StoreProduct::ProductType::NonConsumable
                                                                             : StoreProduct::ProductType::Consumable});
    return catalog;
}

// Repeats until the store reports completion. Each pass starts an initialisation and polls it; a
// failure seen while there is internet leads to a pause and a new pass. Without internet a failure
// starts no new attempt, and the polling simply goes on until the connection is back. Android
// devices without Google Play Services leave at once, so the store is never initialised there.
Engine::Routine MorvuIAP::InitIAPCo() {
    Engine::Log::Info("InitIAPCo Start");
    auto* android = PlatformSupport::CastToPlatform<AndroidPlatformSupport>();
    if (android && !android->IsGooglePlayServicesAvailable()) {
        Engine::Log::Info("Device do not have Google Play Services installed");
        co_return;
    }
    while (true) {
        if (m_store->IsInitializeComplete()) {
            Engine::Log::Info("InitIAPCo end");
            co_return;
        }
        m_store->Initialize(Catalog(), *this);
        co_await Engine::NextFrame();
        co_await Engine::WaitForSecondsRealtime(kInitPollSeconds);
        while (!m_store->IsInitializeComplete()) {
            if (NetworkHelper::HasInternet() && m_store->IsInitializeFailed()) {
                Engine::Log::Info("InitIAPCo Fail, wait 30s");
                co_await Engine::WaitForSecondsRealtime(kInitRetrySeconds);
                // Leaves only the polling loop. The outer loop then checks for completion once
                // more, so a store that became ready during the pause is not initialised again.
                break;
            }
            co_await Engine::WaitForSecondsRealtime(kInitPollSeconds);
        }
    }
}

// Links each store product to the game's own product entry, which the confirming and restoring
// code reads later. The ready flag and the event come last, so subscribers find the links in place
// and may start a purchase.
void MorvuIAP::OnStoreInitialized() {
    const bool android = Engine::Application::platform() == Engine::PlatformProfile::Android;
    for (StoreProduct* product : m_store->GetAllProducts()) {
        if (MorvuIAPProduct* asset = GetMorvuProduct(product->id)) asset->storeProduct = product;
        if (product->hasReceipt)
            Engine::Log::Info("IAP, id:" + product->id + ", type:" + TypeName(product->type) +
                              ", transactionID:" + product->transactionID + ", hasReceipt:True");
        // On Android, a starter bundle that the record already holds but that still carries a
        // transaction is confirmed here. Its transaction ID is noted first, and no items are
        // granted for it.
        if (android && !product->transactionID.empty() && product->id == m_productRecord.m_starterBundleProductID &&
            m_productRecord.HasRecord(product->id)) {
            if (!m_productRecord.HasTransaction(product->transactionID))
                m_productRecord.AddTransactionRecord(product->transactionID);
            m_store->ConfirmPendingPurchase(*product);
            Engine::Log::Info("Consume Beginner Pack for bug");
        }
    }
    m_isIapInitialized = true;
    m_onStoreInitializedEvent.Invoke();
}

// ---- Queries ----

bool MorvuIAP::IsPayUser() const { return GameStorage::GetData().isIapUser(); }

MorvuIAPProduct* MorvuIAP::GetMorvuProduct(const std::string& productId) const {
    GameResources* resources = GameResources::Instance();
    return resources ? resources->m_iapProductCollection.GetProduct(productId) : nullptr;
}

StoreProduct* MorvuIAP::GetStoreProduct(const std::string& productId) const {
    // Returns null until OnStoreInitialized has run, even if the adaptor could already answer.
    return m_store && m_isIapInitialized ? m_store->GetProduct(productId) : nullptr;
}

void MorvuIAP::IncreasePurchaseCount(const std::string& productId) {
    DataSave2& save = GameResourceHelper::GetPlayerDataSave();
    const std::string key = kPurchaseCountPrefix + productId;
    // A missing key reads as 0, so the first purchase stores 1.
    save.SetValue(key, save.GetValue(key, 0) + 1);
}

int MorvuIAP::GetPurchaseCount(const std::string& productId) const {
    return GameResourceHelper::GetPlayerDataSave().GetValue(kPurchaseCountPrefix + productId, 0);
}

// ---- Purchase and restore runs ----

bool MorvuIAP::MayStartRun() const {
    // One run at a time: a delivery still being sorted, a run in progress or a product waiting in
    // the restore queue all refuse a new one. The queue has to be emptied by RestoreIAPProduct
    // before the player can buy again.
    return m_verifyingCount == 0 && !m_isPurchasing && m_productsWillBeRestored.empty() && m_isIapInitialized &&
           m_store;
}

bool MorvuIAP::PurchaseProduct(const std::string& productId) {
    if (!MayStartRun()) return false;
    // Counted and written before the store is asked, so a run that never comes back is still counted.
    m_productRecord.IncreaseTryBuyCount();
    m_productRecord.SaveRecord();
    StartRoutine(PurchaseCo(productId));
    return true;
}

// Takes the ID by value because the routine lives on after the caller's string may be gone.
Engine::Routine MorvuIAP::PurchaseCo(std::string productId) {
    m_productIdInPurchasing = productId;
    m_isPurchasing = true;
    // Reset before the store is asked: an answer given during InitiatePurchase itself would
    // otherwise be overwritten and the wait below would not end.
    m_purchaseResult = PurchasingResult::None;
    m_store->InitiatePurchase(productId);
    co_await Engine::WaitWhile([this] { return m_purchaseResult == PurchasingResult::None; });
    m_isPurchasing = false;
    // The run is over: whatever the store delivers from now on belongs to no run and goes to the restore
    // queue, also a late delivery after a failed or cancelled run.
    m_productIdInPurchasing.clear();
}

void MorvuIAP::RestorePurchase() {
    if (!MayStartRun()) return;
    StartRoutine(RestoreCo());
}

// Runs on iPhone only. It shares m_isPurchasing and m_purchaseResult with purchases but names no
// product, so deliveries arriving meanwhile match no run and join the restore queue. The result
// serves here just to end the wait.
Engine::Routine MorvuIAP::RestoreCo() {
    if (Engine::Application::platform() != Engine::PlatformProfile::IPhone) co_return;
    m_isPurchasing = true;
    m_purchaseResult = PurchasingResult::None;
    m_store->RestoreTransactions([this](bool success) { OnTransactionsRestored(success); });
    co_await Engine::WaitWhile([this] { return m_purchaseResult == PurchasingResult::None; });
    m_isPurchasing = false;
}

void MorvuIAP::OnTransactionsRestored(bool success) {
    Engine::Log::Info(std::string("Transactions restored: ") + (success ? "True" : "False"));
    m_purchaseResult = success ? PurchasingResult::Purchased : PurchasingResult::Fail;
}

// ---- Deliveries ----

PurchaseProcessingResult MorvuIAP::ProcessPurchase(StoreProduct& product) {
    // Only the ID is passed on, as the routine outlives this call. Pending keeps the transaction
    // open in the store until ConfirmPendingPurchase.
    StartRoutine(ProcessPurchaseCo(product.id));
    return PurchaseProcessingResult::Pending;
}

// Decides one frame later whether a delivery belongs to the running purchase. The counter is
// raised before the wait, so no new run can start while the delivery is undecided.
Engine::Routine MorvuIAP::ProcessPurchaseCo(std::string productId) {
    ++m_verifyingCount;
    co_await Engine::NextFrame();
    if (m_isPurchasing && !m_productIdInPurchasing.empty() && productId == m_productIdInPurchasing) {
        MorvuAnalytics::Instance().BuyProduct(productId);
        m_purchaseResult = PurchasingResult::Purchased;
        // With the ID cleared, a second delivery of the same product goes to the restore queue
        // instead of being taken for this run again.
        m_productIdInPurchasing.clear();
    } else {
        Engine::Log::Info("Add product:" + productId + " to restore queue");
        m_productsWillBeRestored.push_back(productId);
    }
    --m_verifyingCount;
}

void MorvuIAP::OnPurchaseFail(const std::string& productId) {
    Engine::Log::Info("OnPurchaseFail, " + productId);
    // A failure of some other product is only logged and leaves the current run waiting for its
    // own answer.
    if (!m_productIdInPurchasing.empty() && productId == m_productIdInPurchasing)
        m_purchaseResult = PurchasingResult::Fail;
}

// Queues an open transaction that the record does not know. A consumable the game has no entry for
// is confirmed directly, with nothing granted; a non-consumable without an entry is left alone.
void MorvuIAP::TryAutoRestoreProduct(StoreProduct& storeProduct, MorvuIAPProduct* product) {
    if (storeProduct.transactionID.empty()) return;
    if (!product) {
        if (storeProduct.type == StoreProduct::ProductType::Consumable && m_store)
            m_store->ConfirmPendingPurchase(storeProduct);
        return;
    }
    if (!m_productRecord.HasTransaction(storeProduct.transactionID))
        m_productsWillBeRestored.push_back(storeProduct.id);
}

// ---- Granting and confirming ----

void MorvuIAP::GrantProductItems(const MorvuIAPProduct& product) {
    // An entry is handled in one of three ways: the special lives value turns unlimited lives on
    // for good, an entry with a time is granted as a duration, and the rest is granted as an
    // amount. For example, value 2 with time 30 passes 2 * 30 * 60 = 3600 to ChangeGameItemTime.
    for (const GameItemValue& entry : product.gameItems) {
        if (!entry.item) continue;
        if (entry.item->itemName == GameItemName::Name::UnlimitedLivesTime &&
            entry.value == LivesSystem::kUmlimitedLivesNumber) {
            if (LivesSystem* lives = LivesSystem::Instance()) lives->SetUnlimitedLivesForever();
            else Engine::Log::Error("No lives system to turn unlimited lives on for " + product.productId);
        } else if (entry.time > 0) {
            entry.item->ChangeGameItemTime(static_cast<float>(entry.value) * static_cast<float>(entry.time) * 60.0f);
        } else {
            entry.item->ChangeGameItemValue(entry.value);
        }
    }
}

// Does the bookkeeping for a purchase and then closes it in the store. It grants no items itself,
// so they have to be granted before this call to be part of the save made here. A transaction
// already in the record skips the counters and the promotion and is only confirmed.
void MorvuIAP::ConfirmPurchaseProduct(MorvuIAPProduct& product) {
    if (product.removeAd && OnlineParamManager::s_isAnyIapRemoveAd && !AdRemoveHelper::s_isAdRemoved)
        AdRemoveHelper::RemoveAd();

    const std::string transactionID = product.storeProduct ? product.storeProduct->transactionID : std::string();
    if (!transactionID.empty() && m_productRecord.HasTransaction(transactionID)) {
        Engine::Log::Info("ConfirmPurchaseProduct, already recorded, " + product.productId);
    } else {
        if (s_promotion) s_promotion->OnProductIsBought(product.productId);
        GameStorage::Data& data = GameStorage::GetData();
        data.iapCount += 1;
        data.unpayOnReviveCount = 0;
        data.notWatchVideoOnReviveCount = 0;
        // The granted items and the counters reach the disk first, then the record of the transaction: a
        // run cut short before the store hears of it finds the purchase still open in the store, and the
        // record tells the restore whether its items were already granted.
        GameSystemManager::Instance().CollectAndSaveData(true);
        m_productRecord.AddRecord(product.productId, transactionID);
    }

    Engine::Log::Info("ConfirmPurchaseProduct, before, " + product.productId);
    if (product.storeProduct && m_store) m_store->ConfirmPendingPurchase(*product.storeProduct);
    else Engine::Log::Error("ConfirmPurchaseProduct without a store product: " + product.productId);
    Engine::Log::Info("ConfirmPurchaseProduct, after, " + product.productId);
}

void MorvuIAP::RestoreIAPProduct() {
    // Waits for running purchases and undecided deliveries, since both may still change where a
    // product belongs.
    if (m_productsWillBeRestored.empty() || m_isPurchasing || IsVerifying()) return;
    bool restored = false;
    // Walks from the back, so taking an entry out does not disturb those still to be visited: with
    // A and B queued, B is handled at index 1, then A at index 0. The ID is copied because its
    // slot is removed before the work is done.
    for (size_t i = m_productsWillBeRestored.size(); i-- > 0;) {
        const std::string productId = m_productsWillBeRestored[i];
        Engine::Log::Info("IAP, Start Restore Product: " + productId);
        MorvuIAPProduct* product = GetMorvuProduct(productId);
        // The entry leaves the queue in every case: one that cannot be restored would otherwise refuse every
        // later purchase. An unknown product stays open in the store and is delivered again next time.
        m_productsWillBeRestored[i] = m_productsWillBeRestored.back();
        m_productsWillBeRestored.pop_back();
        if (!product || !product->storeProduct) {
            Engine::Log::Error("IAP, cannot restore the product " + productId +
                               (product ? ": the store does not list it" : ": the game does not sell it"));
            continue;
        }
        if (product->storeProduct->transactionID.empty())
            MorvuAnalytics::ReportException("Restore IAP with null transactionID");
        // A recorded transaction had its items saved before the record was written, so only the
        // confirmation is still due.
        if (!m_productRecord.HasTransaction(product->storeProduct->transactionID)) GrantProductItems(*product);
        ConfirmPurchaseProduct(*product);
        restored = true;
    }
    if (restored) GameSystemManager::Instance().CollectAndSaveData(true);
}

}  // namespace Morvu
