/*
 * Tests purchases from the start of the store to the granted items, with MorvuIAP talking to a
 * fake store that notes each request in m_store->calls. Deliver plays the store's answer, and
 * routines move on only when a test runs frames, so the order of delivery, frame and check is part
 * of each case. A delivery that belongs to the active run completes it; others wait in
 * m_productsWillBeRestored until RestoreIAPProduct drains them. The saved record of transaction
 * ids ties both paths together, as it keeps one transaction from being granted twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AndroidPlatformSupport.h"
#include "core/FileIoUtility.h"
#include "data/AdRemoveHelper.h"
#include "data/AppResource.h"
#include "data/GameResourceHelper.h"
#include "data/GameStorage.h"
#include "data/RecordJson.h"
#include "data/DataSave2.h"
#include "data/IapBuyProduct.h"
#include "data/IapLoadingView.h"
#include "data/LivesSystem.h"
#include "data/MorvuIapUtility.h"
#include "data/NetworkHelper.h"
#include "data/OnlineParamManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/kernel/Component.h"
#include "engine/platform/Preferences.h"
#include "StoreTestFixture.h"

namespace Morvu {
namespace {

using Name = GameItemName::Name;
using Result = MorvuIAP::PurchasingResult;

using Testing::RoutineRunner;

class MorvuIAPTest : public Testing::StoreTest {
protected:
    static RoutineRunner* Start(Engine::Routine routine) { return RoutineRunner::Start(std::move(routine)); }
    // Loads a separate record from the preferences, so the result shows what was saved and not
    // what the live MorvuIAP holds in memory. It is returned by value because the local record
    // ends with the function.
    static MorvuIAP::MorvuProductRecord::Record StoredRecord() {
        MorvuIAP::MorvuProductRecord record;
        record.LoadRecord();
        return *record.record();
    }
    // With this view a run first fades in, so tests that use it wait with FrameUntil before
    // isPurchasing() holds. Without it a run reaches the store as soon as it is started.
    void CreateLoadingView() {
        auto* resource = Engine::GameObject::Create("AppResource")->AddComponent<AppResource>();
        resource->m_iapLoadingView = IapLoadingView::Create(nullptr);
    }
};

// ---- Start-up ----

TEST_F(MorvuIAPTest, AFailedInitialisationIsStartedAgainThirtySecondsLaterWhileOnline) {
    Engine::LogCapture log;
    CreateIap();
    ASSERT_EQ(m_store->calls, (std::vector<std::string>{"Initialize"}));
    m_store->failed = true;
    RunFor(1.1f);
    EXPECT_TRUE(log.Contains("InitIAPCo Fail, wait 30s"));
    // The 30 s count from the poll that saw the failure, at about 1 s, so the retry is due near 31
    // s. This step ends at 1.1 + 29.5 = 30.6 s, and the next one at 31.6 s.
    RunFor(29.5f);
    EXPECT_EQ(m_store->calls.size(), 1u) << "not before the 30 s have passed";
    RunFor(1.0f);
    EXPECT_EQ(m_store->calls.size(), 2u);

    m_store->failed = false;
    m_store->complete = true;
    RunFor(2.0f);
    EXPECT_TRUE(log.Contains("InitIAPCo end"));
    // Twice the retry delay, so a retry still pending after the success would show up as a third
    // call.
    RunFor(60.0f);
    EXPECT_EQ(m_store->calls.size(), 2u);
}

TEST_F(MorvuIAPTest, OfflineAFailedInitialisationIsPolledEverySecondAndNotStartedAgain) {
    NetworkHelper::SetReachability(NetworkHelper::Reachability::NotReachable);
    Engine::LogCapture log;
    CreateIap();
    m_store->failed = true;
    RunFor(60.0f);
    EXPECT_EQ(m_store->calls.size(), 1u);
    EXPECT_FALSE(log.Contains("InitIAPCo Fail, wait 30s"));
    // The time spent offline does not count towards the delay: the next poll after the connection
    // returns sees the failure and only then begins the 30 s wait.
    NetworkHelper::SetReachability(NetworkHelper::Reachability::ReachableViaCarrierDataNetwork);
    RunFor(1.1f);
    EXPECT_TRUE(log.Contains("InitIAPCo Fail, wait 30s"));
}

TEST_F(MorvuIAPTest, WithoutPlayServicesTheStoreIsNeverInitialised) {
    Testing::FakeAndroidHost& host = UseAndroidHost();
    host.hasPlayServices = false;
    PlatformSupport::SetPlatform(std::make_unique<AndroidPlatformSupport>());
    Engine::LogCapture log;
    MorvuIAP* iap = CreateIap();
    RunFor(5.0f);
    EXPECT_TRUE(log.Contains("Device do not have Google Play Services installed"));
    EXPECT_TRUE(m_store->calls.empty());
    EXPECT_FALSE(iap->PurchaseProduct("coins_1000"));
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(&Product("coins_1000")), "Loading");
}

TEST_F(MorvuIAPTest, TheInitialisedStoreBindsItsProductsAndTellsTheListeners) {
    MorvuIAP* iap = CreateIap();
    int raised = 0;
    iap->m_onStoreInitializedEvent.Add([&] { ++raised; });
    // Only this product gets a transaction and a receipt. The exact match on the log below
    // therefore also shows that products without them leave no line.
    StoreOf("remove_ads").transactionID = "t-7";
    StoreOf("remove_ads").hasReceipt = true;
    Engine::LogCapture log;
    iap->OnStoreInitialized();
    EXPECT_TRUE(iap->IsIAPInitialized());
    EXPECT_EQ(raised, 1);
    // Compares addresses: the game's product points at the store's own object, so a transactionID
    // that a test sets later through StoreOf is the one a confirmation sees.
    EXPECT_EQ(Product("coins_1000").storeProduct, &StoreOf("coins_1000"));
    EXPECT_EQ(iap->GetStoreProduct("remove_ads"), &StoreOf("remove_ads"));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "IAP, id:remove_ads, type:NonConsumable, transactionID:t-7, hasReceipt:True"}));
}

TEST_F(MorvuIAPTest, OnAndroidARecordedStarterBundleStillOpenInTheStoreIsConsumed) {
    UseAndroidHost();
    PlatformSupport::SetPlatform(std::make_unique<AndroidPlatformSupport>());
    MorvuIAP* iap = CreateIap();
    // The product is recorded under another transaction, so it counts as bought while t-9 is still
    // unknown to the record. Start-up then has to add t-9 and confirm it.
    iap->m_productRecord.AddRecord("starter_pack", "old");
    StoreOf("starter_pack").transactionID = "t-9";
    iap->OnStoreInitialized();
    EXPECT_TRUE(iap->m_productRecord.HasTransaction("t-9"));
    EXPECT_EQ(m_store->calls.back(), "Confirm(starter_pack:t-9)");
}

// ---- The record ----

TEST_F(MorvuIAPTest, TheRecordIsStoredAsBase64OfItsJson) {
    MorvuIAP::MorvuProductRecord record;
    record.LoadRecord();
    record.IncreaseTryBuyCount();
    record.AddRecord("coins_1000", "t-1");
    // The two lists run in parallel: the entry at an index of productsId belongs to the same index
    // of transactionID. Comparing the exact text also pins the field names that saved records
    // depend on.
    EXPECT_EQ(FileIoUtility::DecodeString(Engine::Preferences::GetString("morvuIAPRecords")),
              R"({"productsId":["coins_1000"],"transactionID":["t-1"],"tryBuyCount":1})");
    EXPECT_FALSE(Engine::Preferences::IsDirty()) << "flushed";
    EXPECT_FALSE(record.isStarterBundleBought());
    record.AddRecord("starter_pack", "t-2");
    EXPECT_TRUE(record.isStarterBundleBought());
}

TEST_F(MorvuIAPTest, AnUnreadableRecordGivesAnEmptyOne) {
    // The texts break at different stages, such as the base64 decoding, the JSON syntax, or a JSON
    // null where an object is expected. Each has to end in an empty record and not a null pointer,
    // since StoredRecord, for one, dereferences record() unchecked.
    for (const std::string stored : {std::string("%%%"), FileIoUtility::EncodeString("{broken"),
                                     FileIoUtility::EncodeString("null"), std::string()}) {
        Engine::Preferences::SetString("morvuIAPRecords", stored);
        MorvuIAP::MorvuProductRecord record;
        record.LoadRecord();
        ASSERT_NE(record.record(), nullptr) << stored;
        EXPECT_TRUE(record.record()->productsId.empty()) << stored;
        EXPECT_EQ(record.GetTryBuyCount(), 0) << stored;
    }
}

// ---- Purchases ----

TEST_F(MorvuIAPTest, AFirstPurchaseIsCountedAndSavedBeforeTheStoreIsAskedAndGrantedBeforeItIsConfirmed) {
    CreatePlayer();
    MorvuIAP* iap = CreateInitializedIap();
    std::vector<std::string> seen;
    // The hook runs inside the store call, so each entry holds what was on disk at that very
    // moment, before the purchase code could save anything more.
    m_store->onCall = [&](const std::string& call) {
        Engine::Preferences::Reload();  // what a new process would read from the disk now
        const auto stored = StoredRecord();
        Inventory::SaveData onDisk;
        if (Exists(DataFile(Player::kInventoryFileName)))
            RecordJson::FromText(ReadFile(DataFile(Player::kInventoryFileName)), onDisk);
        // Coins are at index 1 of the saved list; -1 stands for a missing file or a list too short
        // to hold them.
        const int coins = onDisk.dataList.size() > 1 ? onDisk.dataList[1] : -1;
        seen.push_back(call + " tries=" + std::to_string(stored.tryBuyCount) +
                       " recorded=" + std::to_string(stored.transactionID.size()) +
                       " coinsOnDisk=" + std::to_string(coins) +
                       " iapCount=" + std::to_string(GameStorage::GetData().iapCount));
    };
    IapBuyProduct buy;
    RoutineRunner* run = Start(buy.BuyProductCo(Product("coins_1000")));
    EXPECT_TRUE(iap->isPurchasing());
    Deliver(*iap, "coins_1000", "t-1");
    ASSERT_TRUE(FrameUntil([&] { return run->done; }));
    EXPECT_TRUE(buy.m_isSuccess());
    // The order protects a paid purchase. The try is saved before the store is asked, and by the
    // confirmation t-1 is recorded and the coins on disk have gone from 200 to 1200. Confirming
    // first would let the store close the transaction while a crash could still lose the items.
    EXPECT_EQ(seen, (std::vector<std::string>{"Purchase(coins_1000) tries=1 recorded=0 coinsOnDisk=200 iapCount=0",
                                              "Confirm(coins_1000:t-1) tries=1 recorded=1 coinsOnDisk=1200 iapCount=1"}));
    EXPECT_EQ(Count(Name::Coin), 1200);
    const auto record = StoredRecord();
    EXPECT_EQ(record.productsId, (std::vector<std::string>{"coins_1000"}));
    EXPECT_EQ(record.transactionID, (std::vector<std::string>{"t-1"}));
    EXPECT_EQ(Recorded("analytics").size(), 0u) << "the registry has not loaded: BuyProduct records nothing";
}

TEST_F(MorvuIAPTest, ConfirmingCountsThePurchaseAndClearsTheReviveCounters) {
    MorvuIAP* iap = CreateInitializedIap();
    auto& data = GameStorage::GetData();
    data.unpayOnReviveCount = 3;
    data.notWatchVideoOnReviveCount = 2;
    // The confirmation takes its transaction id from the bound store product, so the test sets it
    // there first.
    StoreOf("coins_1000").transactionID = "t-5";
    iap->ConfirmPurchaseProduct(Product("coins_1000"));
    EXPECT_EQ(data.iapCount, 1);
    EXPECT_EQ(data.unpayOnReviveCount, 0);
    EXPECT_EQ(data.notWatchVideoOnReviveCount, 0);
    EXPECT_TRUE(iap->IsPayUser());
}

struct Promotion : IIAPPromotion {
    std::vector<std::string> bought;
    void OnProductIsBought(const std::string& id) override { bought.push_back(id); }
};

TEST_F(MorvuIAPTest, ConfirmingTellsThePromotionOncePerTransaction) {
    MorvuIAP* iap = CreateInitializedIap();
    Promotion promotion;
    // s_promotion is static and points at a local object, so it is cleared before the test
    // returns. Otherwise the next confirmation would call an object that no longer exists.
    MorvuIAP::s_promotion = &promotion;
    StoreOf("coins_1000").transactionID = "t-5";
    iap->ConfirmPurchaseProduct(Product("coins_1000"));
    iap->ConfirmPurchaseProduct(Product("coins_1000"));
    EXPECT_EQ(promotion.bought, (std::vector<std::string>{"coins_1000"}));
    EXPECT_EQ(GameStorage::GetData().iapCount, 1) << "the second confirmation of t-5 only tells the store";
    EXPECT_EQ(m_store->calls.back(), "Confirm(coins_1000:t-5)");
    MorvuIAP::s_promotion = nullptr;
}

TEST_F(MorvuIAPTest, AnAdRemovingProductRemovesAdsOnlyWhenTheOnlineSwitchAllowsIt) {
    for (bool allowed : {false, true}) {
        m_host->m_calls.clear();
        AdRemoveHelper::s_isAdRemoved = false;
        OnlineParamManager::s_isAnyIapRemoveAd = allowed;
        // Both passes share one front-end and its record, so each needs its own transaction id:
        // t-b for the first, t-a for the second. A repeated id would only be confirmed again and
        // would not reach the ad removal.
        MorvuIAP* iap = MorvuIAP::Instance() ? MorvuIAP::Instance() : CreateInitializedIap();
        StoreOf("remove_ads").transactionID = allowed ? "t-a" : "t-b";
        iap->ConfirmPurchaseProduct(Product("remove_ads"));
        EXPECT_EQ(AdRemoveHelper::IsAdRemoved(), allowed);
        EXPECT_EQ(m_host->CallCount("RemoveAd()"), allowed ? 1 : 0);
    }
}

TEST_F(MorvuIAPTest, PurchasesAreRefusedWhileAnythingElseIsUnderWay) {
    // Each case puts one blocking condition on a fresh, initialised front-end, so a refusal can be
    // traced to that condition alone.
    struct Case {
        const char* name;
        std::function<void(MorvuIAP&)> arrange;
    };
    const std::vector<Case> cases{
        {"store not initialised", [](MorvuIAP& iap) { iap.m_isIapInitialized = false; }},
        {"a delivery in process", [](MorvuIAP& iap) { iap.m_verifyingCount = 1; }},
        {"a queued restore", [](MorvuIAP& iap) { iap.m_productsWillBeRestored.push_back("coins_1000"); }},
        {"a run active", [](MorvuIAP& iap) { ASSERT_TRUE(iap.PurchaseProduct("starter_pack")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind. The new shared store state then gives the
        // case an empty list of calls.
        Restart();
        m_store = std::make_shared<Testing::FakeStore::Shared>();
        MorvuIAP* iap = CreateInitializedIap();
        c.arrange(*iap);
        // Taken after arrange, because the "a run active" case makes a purchase of its own, which
        // already raises the try count and adds a store call.
        const int tries = iap->m_productRecord.GetTryBuyCount();
        const size_t calls = m_store->calls.size();
        EXPECT_FALSE(iap->PurchaseProduct("coins_1000"));
        EXPECT_EQ(iap->m_productRecord.GetTryBuyCount(), tries);
        EXPECT_EQ(m_store->calls.size(), calls);
        iap->RestorePurchase();
        EXPECT_EQ(m_store->calls.size(), calls);
    }
}

TEST_F(MorvuIAPTest, ARefusedRunShowsAndHidesTheViewAndFailsWhateverTheEarlierResult) {
    CreateLoadingView();
    MorvuIAP* iap = CreateInitializedIap();
    IapBuyProduct first;
    RoutineRunner* run = Start(first.BuyProductCo(Product("coins_1000")));
    ASSERT_TRUE(FrameUntil([&] { return iap->isPurchasing(); }));
    Deliver(*iap, "coins_1000", "t-1");
    ASSERT_TRUE(FrameUntil([&] { return run->done; }));
    ASSERT_EQ(iap->purchaseResult(), Result::Purchased);

    // A waiting restore makes the next purchase be refused while purchaseResult() still holds
    // Purchased from the first run. The second run has to report its own refusal and not that
    // leftover.
    iap->m_productsWillBeRestored.push_back("coins_1000");
    IapBuyProduct second;
    run = Start(second.BuyProductCo(Product("coins_1000")));
    EXPECT_TRUE(AppResource::IsShowingIapLoadingView());
    ASSERT_TRUE(FrameUntil([&] { return run->done; }));
    EXPECT_FALSE(second.m_isSuccess());
    EXPECT_FALSE(AppResource::IsShowingIapLoadingView());
}

TEST_F(MorvuIAPTest, ASecondRunStartedWhileTheViewIsUpEndsAtOnce) {
    CreateLoadingView();
    CreateInitializedIap();
    IapBuyProduct first, second;
    Start(first.BuyProductCo(Product("coins_1000")));
    RoutineRunner* run = Start(second.BuyProductCo(Product("coins_1000")));
    // Holds without a single frame, because Start runs a routine up to its first wait and the
    // second one finds the view already shown by the first.
    EXPECT_TRUE(run->done);
    EXPECT_FALSE(second.m_isSuccess());
    EXPECT_EQ(m_store->calls, (std::vector<std::string>{"Initialize"})) << "the first run is still fading in";
}

TEST_F(MorvuIAPTest, TheLoadingViewFadesOnUnscaledTime) {
    CreateLoadingView();
    IapLoadingView* view = AppResource::Instance()->m_iapLoadingView.get();
    // A time scale of 0 stops scaled time, so the fades can finish within 30 frames only if they
    // use unscaled time. The scale is global and is set back at the end.
    Engine::Time::setTimeScale(0.0f);
    view->Show();
    EXPECT_TRUE(view->IsShowing());
    ASSERT_TRUE(FrameUntil([&] { return !view->IsShowing(); }, 30));
    EXPECT_FLOAT_EQ(view->m_canvasGroup->alpha(), 1.0f);
    view->Hide();
    ASSERT_TRUE(FrameUntil([&] { return !view->IsHiding(); }, 30));
    EXPECT_FALSE(AppResource::IsShowingIapLoadingView());
    Engine::Time::setTimeScale(1.0f);
}

TEST_F(MorvuIAPTest, AFailedOrCancelledRunEndsWithoutSuccessAndALateDeliveryIsQueuedForRestore) {
    CreatePlayer();
    MorvuIAP* iap = CreateInitializedIap();
    IapBuyProduct buy;
    RoutineRunner* run = Start(buy.BuyProductCo(Product("coins_1000")));
    Engine::LogCapture log;
    iap->OnPurchaseFail("starter_pack");
    EXPECT_TRUE(log.Contains("OnPurchaseFail, starter_pack"));
    EXPECT_TRUE(iap->isPurchasing()) << "a failure of another product only logs";
    // A failure ends the run only when its id matches the product being bought; the starter_pack
    // failure above left the run active.
    iap->OnPurchaseFail("coins_1000");
    ASSERT_TRUE(FrameUntil([&] { return run->done; }));
    EXPECT_FALSE(buy.m_isSuccess());
    EXPECT_EQ(iap->purchaseResult(), Result::Fail);
    EXPECT_EQ(Count(Name::Coin), 200);

    // The store finishes the payment after all.
    Deliver(*iap, "coins_1000", "t-late");
    // The delivery is sorted in this frame. With no run active it goes into the queue and grants
    // nothing yet; the coins rise from 200 to 1200 only when the queue is drained below.
    Frame();
    EXPECT_EQ(iap->m_productsWillBeRestored, (std::vector<std::string>{"coins_1000"}));
    EXPECT_TRUE(log.Contains("Add product:coins_1000 to restore queue"));
    EXPECT_EQ(iap->purchaseResult(), Result::Fail) << "not taken as the ended run's purchase";
    iap->RestoreIAPProduct();
    EXPECT_EQ(Count(Name::Coin), 1200);
    EXPECT_EQ(m_store->calls.back(), "Confirm(coins_1000:t-late)");
}

TEST_F(MorvuIAPTest, DeliveriesOutsideTheRunAreQueuedInArrivalOrderAndTheRunGoesOn) {
    MorvuIAP* iap = CreateInitializedIap();
    // Called directly and not through IapBuyProduct, so the test deals only with how deliveries
    // are sorted, without view or grant.
    ASSERT_TRUE(iap->PurchaseProduct("coins_1000"));
    Deliver(*iap, "starter_pack", "t-1");
    // A delivery counts as in process until a later frame has sorted it, so several can be pending
    // at once, as with the next one.
    EXPECT_TRUE(iap->IsVerifying());
    Deliver(*iap, "remove_ads", "t-2");
    Frame();
    EXPECT_EQ(iap->m_productsWillBeRestored, (std::vector<std::string>{"starter_pack", "remove_ads"}));
    EXPECT_TRUE(iap->isPurchasing());
    Deliver(*iap, "coins_1000", "t-3");
    Frame(2);
    EXPECT_EQ(iap->purchaseResult(), Result::Purchased);
    EXPECT_FALSE(iap->isPurchasing());
    EXPECT_TRUE(iap->m_productIdInPurchasing.empty());
    EXPECT_FALSE(iap->IsVerifying());
}

// ---- The restore queue ----

TEST_F(MorvuIAPTest, TheRestoreQueueGrantsUnrecordedTransactionsOnceAndConfirmsEveryEntry) {
    CreatePlayer();
    MorvuIAP* iap = CreateInitializedIap();
    // t-old is already in the record, so its entry is confirmed without a grant. That is why the
    // bombs stay at 0 below, although a starter pack contains some.
    iap->m_productRecord.AddRecord("starter_pack", "t-old");
    StoreOf("starter_pack").transactionID = "t-old";
    StoreOf("coins_1000").transactionID = "t-new";
    StoreOf("unlimited_lives").transactionID = "t-life";
    // The unlimited lives product acts on the LivesSystem, so one has to exist and run a frame
    // before the queue is drained. The reset gives it a known state, so the later check reflects
    // the restore.
    auto* lives = Engine::GameObject::Create("Lives")->AddComponent<LivesSystem>();
    Frame();
    lives->ResetLivesForDebug();
    iap->m_productsWillBeRestored = {"starter_pack", "coins_1000", "unknown", "unlimited_lives"};
    Engine::LogCapture log;
    iap->RestoreIAPProduct();
    EXPECT_TRUE(iap->m_productsWillBeRestored.empty()) << "an unknown product does not block later purchases";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "IAP, cannot restore the product unknown: the game does not sell it"));
    EXPECT_EQ(Count(Name::Coin), 1200) << "the starter pack was granted before";
    EXPECT_EQ(Count(Name::Bomb), 0);
    EXPECT_TRUE(lives->IsUnlimitedLivesForever());
    // Four entries lead to three confirmations, because the unknown id has no product through
    // which it could be confirmed.
    const std::vector<std::string> confirms(m_store->calls.end() - 3, m_store->calls.end());
    EXPECT_EQ(confirms, (std::vector<std::string>{"Confirm(unlimited_lives:t-life)", "Confirm(coins_1000:t-new)",
                                                  "Confirm(starter_pack:t-old)"}))
        << "walked from the last entry to the first";
    // Counts the two new transactions, t-new and t-life. The confirmation of t-old does not count
    // again.
    EXPECT_EQ(GameStorage::GetData().iapCount, 2);
}

TEST_F(MorvuIAPTest, TheRestoreQueueWaitsForRunsAndDeliveries) {
    CreatePlayer();
    MorvuIAP* iap = CreateInitializedIap();
    ASSERT_TRUE(iap->PurchaseProduct("starter_pack"));
    Deliver(*iap, "coins_1000", "t-1");
    Frame();
    ASSERT_EQ(iap->m_productsWillBeRestored.size(), 1u);
    iap->RestoreIAPProduct();
    EXPECT_EQ(Count(Name::Coin), 200) << "a run is active";
    iap->OnPurchaseFail("starter_pack");
    Frame();
    // No frame runs between this delivery and the drain, so it is still in process and holds back
    // the whole queue, the waiting coins included. The frame after the check sorts it, and the
    // next drain goes through.
    Deliver(*iap, "remove_ads", "t-2");
    iap->RestoreIAPProduct();
    EXPECT_EQ(Count(Name::Coin), 200) << "a delivery is in process";
    Frame();
    iap->RestoreIAPProduct();
    EXPECT_EQ(Count(Name::Coin), 1200);
}

TEST_F(MorvuIAPTest, TimedItemsAddTimeAndNoCount) {
    CreatePlayer();
    // Granting is static and needs no front-end, store or transaction. Nothing in this call guards
    // against a repeat; that is the job of the record in the purchase and restore paths.
    MorvuIAP::GrantProductItems(Product("starter_pack"));
    EXPECT_EQ(Count(Name::UnlimitedLivesTime), 0);
    // Time is kept in seconds apart from the item count, so one hour shows as 3600 while the count
    // stays 0. Plain items such as bombs raise the count.
    EXPECT_FLOAT_EQ(Seconds(Name::UnlimitedLivesTime), 3600.0f);
    EXPECT_EQ(Count(Name::Bomb), 2);
}

TEST_F(MorvuIAPTest, AutoRestoreQueuesOnlyUnrecordedTransactionsOfKnownProducts) {
    MorvuIAP* iap = CreateInitializedIap();
    iap->m_productRecord.AddRecord("coins_1000", "t-1");
    StoreProduct& coins = StoreOf("coins_1000");
    StoreProduct unknown{"gone", StoreProduct::ProductType::Consumable, "t-9"};
    // The three calls differ only in the transaction: none means nothing is open, t-1 is already
    // recorded, and t-2 is new. Only the last one enters the queue.
    coins.transactionID = "";
    iap->TryAutoRestoreProduct(coins, &Product("coins_1000"));
    coins.transactionID = "t-1";
    iap->TryAutoRestoreProduct(coins, &Product("coins_1000"));
    EXPECT_TRUE(iap->m_productsWillBeRestored.empty());
    coins.transactionID = "t-2";
    iap->TryAutoRestoreProduct(coins, &Product("coins_1000"));
    EXPECT_EQ(iap->m_productsWillBeRestored, (std::vector<std::string>{"coins_1000"}));
    // A null product means the game has nothing to grant. The store product alone carries the id
    // and transaction needed to confirm it, and without that the consumable would stay open in the
    // store.
    iap->TryAutoRestoreProduct(unknown, nullptr);
    EXPECT_EQ(m_store->calls.back(), "Confirm(gone:t-9)") << "an unknown consumable is dropped";
}

TEST_F(MorvuIAPTest, RestoreRunsOnlyOnTheIPhone) {
    CreateLoadingView();
    MorvuIAP* iap = CreateInitializedIap();
    IapBuyProduct restore;
    // Off the iPhone the routine ends without asking the store and reports the latest purchase
    // result, so its success says nothing about a restore.
    RoutineRunner* run = Start(restore.RestoreProductCo());
    ASSERT_TRUE(FrameUntil([&] { return run->done; }));
    EXPECT_FALSE(restore.m_isSuccess()) << "repeats the latest result: none";
    EXPECT_EQ(m_store->calls, (std::vector<std::string>{"Initialize"}));

    Engine::Application::setPlatform(Engine::PlatformProfile::IPhone);
    IapBuyProduct iphone;
    run = Start(iphone.RestoreProductCo());
    ASSERT_TRUE(FrameUntil([&] { return iap->isPurchasing(); }));
    Deliver(*iap, "remove_ads", "t-r");
    Engine::LogCapture log;
    // remove_ads arrived during the restore and went into the queue. The store's closing answer
    // does not end the routine by itself; it reports success only after the queue has been
    // drained.
    m_store->restoreDone(true);
    EXPECT_TRUE(log.Contains("Transactions restored: True"));
    Frame(30);
    EXPECT_FALSE(run->done) << "waits until the application drains the queue";
    iap->RestoreIAPProduct();
    ASSERT_TRUE(FrameUntil([&] { return run->done; }));
    EXPECT_TRUE(iphone.m_isSuccess());
}

TEST_F(MorvuIAPTest, PurchaseCountsPerProductLiveInThePlayerStore) {
    MorvuIAP* iap = CreateInitializedIap();
    EXPECT_EQ(iap->GetPurchaseCount("coins_1000"), 0);
    iap->IncreasePurchaseCount("coins_1000");
    iap->IncreasePurchaseCount("coins_1000");
    EXPECT_EQ(iap->GetPurchaseCount("coins_1000"), 2);
    // The count is stored under "iap_" plus the product id, so changing a product id would start
    // its count again from 0.
    EXPECT_EQ(GameResourceHelper::GetPlayerDataSave().GetValue("iap_coins_1000", 0), 2);
}

// ---- Price labels ----

TEST_F(MorvuIAPTest, PriceLabels) {
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(&Product("coins_1000")), "Loading") << "no front-end";
    MorvuIAP* iap = CreateIap();
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(&Product("coins_1000")), "Loading") << "not initialised";
    // Erased before OnStoreInitialized binds the products, because the bindings are addresses of
    // the store's elements and erasing moves the ones that follow.
    m_store->products.erase(m_store->products.begin() + 1);  // the store does not list the starter pack
    iap->OnStoreInitialized();
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(&Product("coins_1000")), "USD 0.99");
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(&Product("starter_pack")), "Loading");
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(nullptr), "Loading");
    // In the editor the label does not come from the store: it shows $1.99 although the fake store
    // still lists 0.99 for the same product.
    Engine::Application::setPlatform(Engine::PlatformProfile::Editor);
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(&Product("coins_1000")), "$1.99");
}

TEST(MorvuIapUtilityTest, PricesHaveTwoDecimalsAndGroupedThousands) {
    EXPECT_EQ(MorvuIapUtility::FormatPrice("USD", 0.99), "USD 0.99");
    // The whole part is grouped by thousands and the fraction padded to two digits, so 1234.5
    // becomes 1,234.50. The currency code does not change the decimals, as the JPY case shows with
    // 120.00.
    EXPECT_EQ(MorvuIapUtility::FormatPrice("USD", 1234.5), "USD 1,234.50");
    EXPECT_EQ(MorvuIapUtility::FormatPrice("EUR", 1234567.0), "EUR 1,234,567.00");
    EXPECT_EQ(MorvuIapUtility::FormatPrice("JPY", 120), "JPY 120.00");
}

}  // namespace
}  // namespace Morvu
