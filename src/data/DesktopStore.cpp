/*
 * Simulates a purchase store on top of a saved state file and a queue of delayed callbacks.
 * Initialize builds the product list and sets the listener, so it has to come first.
 * InitiatePurchase records a paid transaction as pending and schedules Deliver, which hands the
 * product to the listener; the entry stays pending until ConfirmPendingPurchase removes it. Every
 * answer to the listener runs from Tick, so nothing arrives while Tick is not called.
 */
#include "data/DesktopStore.h"

#include <algorithm>
#include <cmath>

#include "data/GameResources.h"
#include "data/RecordFile.h"
#include "data/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Morvu {
namespace {
/// The game data's dollar price, to the cent.
double DollarPrice(const std::string& productId) {
    GameResources* resources = GameResources::Instance();
    const MorvuIAPProduct* product = resources ? resources->m_iapProductCollection.GetProduct(productId) : nullptr;
    // Rounding in double removes the noise of the float price: 4.99f widens to about 4.9899998,
    // becomes 499 cents and then 4.99. An unknown product costs 0.
    return product ? std::round(static_cast<double>(product->priceInDollar) * 100.0) / 100.0 : 0.0;
}

const char* OutcomeName(DesktopStore::PurchaseOutcome outcome) {
    switch (outcome) {
        case DesktopStore::PurchaseOutcome::Complete: return "complete";
        case DesktopStore::PurchaseOutcome::Fail: return "fail";
        case DesktopStore::PurchaseOutcome::Cancel: return "cancel";
        case DesktopStore::PurchaseOutcome::DeliverLate: return "deliver late";
    }
    return "?";
}
}  // namespace

DesktopStore::DesktopStore() = default;
DesktopStore::~DesktopStore() = default;

std::string DesktopStore::StatePath() const {
    return Engine::Paths::Combine(Engine::Paths::persistentDataPath(), kStateFileName);
}

void DesktopStore::LoadState() {
    State state;
    // The text is parsed into a record of its own and moved out only once parsing is done, so a
    // half-read record cannot reach `m_state`. If nothing is read, the state starts with empty
    // lists and transaction number 1.
    RecordFile::Read(StatePath(), [&](const std::string& text) {
        State read;
        RecordJson::FromText(text, read);
        state = std::move(read);
    });
    m_state = std::move(state);
}

void DesktopStore::SaveState() { RecordFile::Write(StatePath(), RecordJson::ToText(m_state)); }

void DesktopStore::Initialize(const std::vector<CatalogEntry>& catalog, IStoreListener& listener) {
    if (m_isInitialized || m_isInitializing) return;
    m_isInitializing = true;
    m_listener = &listener;
    LoadState();
    m_products.clear();
    for (const CatalogEntry& entry : catalog) {
        // The first entry wins when the catalog names a product twice.
        if (GetProduct(entry.productId)) continue;
        auto product = std::make_unique<StoreProduct>();
        product->id = entry.productId;
        product->type = entry.type;
        product->isoCurrencyCode = kCurrencyCode;
        product->localizedPrice = DollarPrice(entry.productId);
        m_products.push_back(std::move(product));
    }
    // Owned and open purchases carry their transaction and a receipt, as a store reports them at start.
    for (const auto* list : {&m_state.owned, &m_state.pending})
        for (const Transaction& transaction : *list)
            if (StoreProduct* product = GetProduct(transaction.productId)) {
                // Pending entries are walked after owned ones, so a product found in both lists
                // ends up with the pending ID, the one ConfirmPendingPurchase looks for.
                product->transactionID = transaction.transactionID;
                product->hasReceipt = true;
            }
    Schedule(0.0f, [this] {
        m_isInitializing = false;
        m_isInitialized = true;
        Engine::Log::Info("Desktop store: " + std::to_string(m_products.size()) + " products");
        m_listener->OnStoreInitialized();
        // Purchases paid in an earlier run and never confirmed are handed over again.
        const std::vector<Transaction> open = m_state.pending;
        // The loop runs over a copy because the listener may confirm inside ProcessPurchase, which
        // erases from `m_state.pending`.
        for (const Transaction& transaction : open) Deliver(transaction);
    });
}

StoreProduct* DesktopStore::GetProduct(const std::string& productId) {
    for (const auto& product : m_products)
        if (product->id == productId) return product.get();
    return nullptr;
}

std::vector<StoreProduct*> DesktopStore::GetAllProducts() {
    std::vector<StoreProduct*> products;
    for (const auto& product : m_products) products.push_back(product.get());
    return products;
}

void DesktopStore::InitiatePurchase(const std::string& productId) {
    // The setting is used up before any check, so even a purchase of an unknown product resets it.
    const PurchaseOutcome outcome = m_nextPurchase;
    m_nextPurchase = PurchaseOutcome::Complete;
    StoreProduct* product = m_isInitialized ? GetProduct(productId) : nullptr;
    // The ID and reason are captured by value because the answer runs in a later tick, after this
    // call has returned.
    auto fail = [this, productId](const std::string& reason) {
        Schedule(0.0f, [this, productId, reason] {
            Engine::Log::Info("Desktop store: purchase of " + productId + " " + reason);
            m_listener->OnPurchaseFail(productId);
        });
    };
    if (!product) return fail("failed: the store does not sell it");
    const bool owned = std::any_of(m_state.owned.begin(), m_state.owned.end(),
                                   [&](const Transaction& t) { return t.productId == productId; });
    if (product->type == StoreProduct::ProductType::NonConsumable && owned) return fail("failed: already owned");

    Engine::Log::Info("Desktop store: purchase of " + productId + ", outcome " + OutcomeName(outcome));
    if (outcome == PurchaseOutcome::Fail) return fail("failed");
    if (outcome == PurchaseOutcome::Cancel) return fail("cancelled");

    // Paid: the purchase stays open, also across runs, until it is confirmed.
    const Transaction transaction{productId, kTransactionPrefix + std::to_string(m_state.nextTransaction++)};
    m_state.pending.push_back(transaction);
    // Saved before delivery, so a run that ends early still finds the purchase pending at the next
    // start. The counter is saved with it: after "desktop-1" it holds 2, and the ID is not used
    // again.
    SaveState();
    if (outcome == PurchaseOutcome::DeliverLate) {
        // The listener first hears of a failure on the next tick, then gets the same purchase
        // through ProcessPurchase after the delay.
        fail("not finished yet, delivered later");
        Schedule(m_lateDeliverySeconds, [this, transaction] { Deliver(transaction); });
    } else {
        Schedule(0.0f, [this, transaction] { Deliver(transaction); });
    }
}

void DesktopStore::Deliver(const Transaction& transaction) {
    const bool open = std::any_of(m_state.pending.begin(), m_state.pending.end(), [&](const Transaction& t) {
        return t.transactionID == transaction.transactionID;
    });
    StoreProduct* product = GetProduct(transaction.productId);
    // A transaction confirmed since it was scheduled is dropped. One whose product is not in the
    // catalog stays pending for a later run.
    if (!open || !product) return;
    // The ID must be on the product before the listener is called, since confirming from inside
    // ProcessPurchase finds the entry by it.
    product->transactionID = transaction.transactionID;
    product->hasReceipt = true;
    m_listener->ProcessPurchase(*product);
}

void DesktopStore::ConfirmPendingPurchase(StoreProduct& product) {
    auto it = std::find_if(m_state.pending.begin(), m_state.pending.end(),
                           [&](const Transaction& t) { return t.transactionID == product.transactionID; });
    if (it == m_state.pending.end()) return;
    // The entry is copied to the owned list before the erase, which invalidates `it`. Consumables
    // are just removed and can be bought again.
    if (product.type == StoreProduct::ProductType::NonConsumable) m_state.owned.push_back(*it);
    m_state.pending.erase(it);
    SaveState();
}

void DesktopStore::RestoreTransactions(std::function<void(bool)> done) {
    Schedule(0.0f, [this, done] {
        // Owned purchases take the same path as new ones. Their IDs are no longer pending, so
        // confirming them again changes nothing.
        const std::vector<Transaction> owned = m_state.owned;
        for (const Transaction& transaction : owned) {
            if (StoreProduct* product = GetProduct(transaction.productId)) {
                product->transactionID = transaction.transactionID;
                product->hasReceipt = true;
                m_listener->ProcessPurchase(*product);
            }
        }
        if (done) done(true);
    });
}

void DesktopStore::Schedule(float delaySeconds, std::function<void()> action) {
    m_scheduled.push_back({m_clock + delaySeconds, m_tickCount, std::move(action)});
}

void DesktopStore::Tick(float unscaledDeltaTime) {
    ++m_tickCount;
    m_clock += unscaledDeltaTime;
    // Answers scheduled during this tick wait for the next one.
    for (size_t i = 0; i < m_scheduled.size();) {
        if (m_scheduled[i].scheduledTick < m_tickCount && m_scheduled[i].dueTime <= m_clock) {
            // The action is moved out and its entry erased before the call, because the action may
            // schedule more and so reallocate the list.
            auto action = std::move(m_scheduled[i].action);
            m_scheduled.erase(m_scheduled.begin() + static_cast<std::ptrdiff_t>(i));
            action();
            // The list may have changed, so the scan starts over. Entries due in the same tick
            // therefore run in the order they were scheduled, not by due time.
            i = 0;
        } else {
            ++i;
        }
    }
}

}  // namespace Morvu
