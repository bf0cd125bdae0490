#pragma once
// Purchase and ad tests: a recording host, a small product list, the player's inventory, a scriptable
// store, and frame steps that move the local clock along with the manual frame clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DesktopStore.h"
#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/IStoreAdaptor.h"
#include "data/MorvuIAP.h"
#include "data/MorvuIAPProduct.h"
#include "data/Player.h"
#include "engine/core/Clock.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/Runtime.h"
#include "AnalyticsTestFixture.h"

namespace Morvu::Testing {

/// A store the test drives by hand: it records what it is asked and answers only when told to.
class FakeStore : public IStoreAdaptor {
public:
    struct Shared {
        std::vector<std::string> calls;
        bool complete = false;
        bool failed = false;
        std::vector<std::unique_ptr<StoreProduct>> products;
        IStoreListener* listener = nullptr;
        std::function<void(bool)> restoreDone;
        /// Runs inside InitiatePurchase and ConfirmPendingPurchase, to look at what was saved by then.
        std::function<void(const std::string& call)> onCall;
    };

    explicit FakeStore(std::shared_ptr<Shared> shared) : m(std::move(shared)) {}

    void Initialize(const std::vector<CatalogEntry>& catalog, IStoreListener& listener) override {
        m->listener = &listener;
        m->calls.push_back("Initialize");
        if (m->products.empty())
            for (const auto& entry : catalog) {
                auto product = std::make_unique<StoreProduct>();
                product->id = entry.productId;
                product->type = entry.type;
                product->isoCurrencyCode = "USD";
                product->localizedPrice = 0.99;
                m->products.push_back(std::move(product));
            }
    }
    bool IsInitializeComplete() const override { return m->complete; }
    bool IsInitializeFailed() const override { return m->failed; }
    StoreProduct* GetProduct(const std::string& productId) override {
        for (const auto& product : m->products)
            if (product->id == productId) return product.get();
        return nullptr;
    }
    std::vector<StoreProduct*> GetAllProducts() override {
        std::vector<StoreProduct*> all;
        for (const auto& product : m->products) all.push_back(product.get());
        return all;
    }
    void InitiatePurchase(const std::string& productId) override { Record("Purchase(" + productId + ")"); }
    void ConfirmPendingPurchase(StoreProduct& product) override {
        Record("Confirm(" + product.id + ":" + product.transactionID + ")");
    }
    void RestoreTransactions(std::function<void(bool)> done) override {
        m->calls.push_back("Restore");
        m->restoreDone = std::move(done);
    }

private:
    void Record(const std::string& call) {
        m->calls.push_back(call);
        if (m->onCall) m->onCall(call);
    }
    std::shared_ptr<Shared> m;
};

/// Hands every call to a desktop store, except that confirmations can be lost as if the game were
/// killed before the store heard of them.
class KillableStore : public IStoreAdaptor {
public:
    KillableStore(std::unique_ptr<DesktopStore> store, bool* dropConfirms)
        : m_store(std::move(store)), m_dropConfirms(dropConfirms) {}
    void Initialize(const std::vector<CatalogEntry>& c, IStoreListener& l) override { m_store->Initialize(c, l); }
    bool IsInitializeComplete() const override { return m_store->IsInitializeComplete(); }
    bool IsInitializeFailed() const override { return m_store->IsInitializeFailed(); }
    StoreProduct* GetProduct(const std::string& id) override { return m_store->GetProduct(id); }
    std::vector<StoreProduct*> GetAllProducts() override { return m_store->GetAllProducts(); }
    void InitiatePurchase(const std::string& id) override { m_store->InitiatePurchase(id); }
    void ConfirmPendingPurchase(StoreProduct& p) override {
        if (!*m_dropConfirms) m_store->ConfirmPendingPurchase(p);
    }
    void RestoreTransactions(std::function<void(bool)> done) override { m_store->RestoreTransactions(std::move(done)); }
    void Tick(float dt) override { m_store->Tick(dt); }

private:
    std::unique_ptr<DesktopStore> m_store;
    bool* m_dropConfirms;
};

/// Runs one routine of a test to its end, as a panel does.
class RoutineRunner : public Engine::Component {
public:
    bool done = false;
    Engine::Routine Run(Engine::Routine routine) {
        co_await routine;
        done = true;
    }
    /// Starts `routine` on a runner of its own.
    static RoutineRunner* Start(Engine::Routine routine) {
        auto* runner = Engine::GameObject::Create("Runner")->AddComponent<RoutineRunner>();
        runner->StartRoutine(runner->Run(std::move(routine)));
        return runner;
    }
};

inline const char* kTestProducts = R"({
  "m_gameItems": [
    {"itemName": "Coin"}, {"itemName": "Lives"}, {"itemName": "UnlimitedLivesTime"}, {"itemName": "Bomb"}
  ],
  "m_defaultGameItemValues": [{"name": "Coin", "value": 200}],
  "m_iapProductCollection": {"m_products": [
    {"productId": "coins_1000", "priceInDollar": 1.99, "gameItems": [{"item": "Coin", "value": 1000}]},
    {"productId": "starter_pack", "priceInDollar": 4.99, "gameItems": [
      {"item": "Coin", "value": 100}, {"item": "Bomb", "value": 2}, {"item": "UnlimitedLivesTime", "value": 1, "time": 60}]},
    {"productId": "remove_ads", "isNoneConsumable": true, "removeAd": true, "priceInDollar": 2.99, "gameItems": []},
    {"productId": "unlimited_lives", "isNoneConsumable": true, "priceInDollar": 1234.5,
     "gameItems": [{"item": "UnlimitedLivesTime", "value": 999999999}]}
  ]}
})";

class StoreTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        UseResources({{"GameResources", kTestProducts}});
        m_store = std::make_shared<FakeStore::Shared>();
    }

    /// The player with the inventory of the test products.
    void CreatePlayer() { Engine::GameObject::Create("Player")->AddComponent<Player>(); }

    /// The purchase front-end over the scriptable store, started.
    MorvuIAP* CreateIap() {
        auto* iap = Engine::GameObject::Create("IAP")->AddComponent<MorvuIAP>();
        iap->SetStoreAdaptor(std::make_unique<FakeStore>(m_store));
        Frame();
        return iap;
    }
    /// The front-end over the scriptable store with the store initialised.
    MorvuIAP* CreateInitializedIap() {
        MorvuIAP* iap = CreateIap();
        m_store->complete = true;
        iap->OnStoreInitialized();
        return iap;
    }

    /// One frame of 1/60 s; the local clock moves with it.
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Engine::LocalClock::Advance(Engine::Runtime::options().manualDelta);
            Engine::Runtime::Frame();
        }
    }
    static void RunFor(float seconds) { Frame(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// Frames until `done` holds; false after `maxFrames`.
    static bool FrameUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    int Count(GameItemName::Name name) const {
        GameItem* item = GameResources::Instance()->FindItem(name);
        return item ? item->value : -1;
    }
    float Seconds(GameItemName::Name name) const {
        GameItem* item = GameResources::Instance()->FindItem(name);
        return item ? item->time : -1.0f;
    }
    static MorvuIAPProduct& Product(const std::string& id) {
        return *GameResources::Instance()->m_iapProductCollection.GetProduct(id);
    }
    StoreProduct& StoreOf(const std::string& id) const {
        for (const auto& product : m_store->products)
            if (product->id == id) return *product;
        throw std::runtime_error("no store product " + id);
    }
    /// The store hands over a paid purchase of `id` with transaction `transaction`.
    void Deliver(MorvuIAP& iap, const std::string& id, const std::string& transaction) const {
        StoreProduct& product = StoreOf(id);
        product.transactionID = transaction;
        product.hasReceipt = true;
        iap.ProcessPurchase(product);
    }

    std::shared_ptr<FakeStore::Shared> m_store;
};

}  // namespace Morvu::Testing
