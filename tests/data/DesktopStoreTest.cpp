/*
 * Runs purchases through MorvuIAP and the desktop store and checks what reaches the player's coins
 * and record. A paid transaction stays in the store's pending list until the game has granted it,
 * saved and confirmed, and one still pending at the next start is delivered again. The tests stop
 * this sequence at different points with Restart, which keeps the files, and then Boot, which must
 * follow to build a new front-end. DrainFrames then lets redelivered products be granted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DesktopStore.h"
#include "data/GameStorage.h"
#include "data/IapBuyProduct.h"
#include "data/MorvuIapUtility.h"
#include "engine/kernel/Component.h"
#include "StoreTestFixture.h"

namespace Morvu {
namespace {

using Name = GameItemName::Name;
using Outcome = DesktopStore::PurchaseOutcome;

/// The purchase front-end over the desktop store, with the player's inventory.
class DesktopStoreTest : public Testing::StoreTest {
protected:
    // Sets up one process: the player first, so that a delivery has an inventory to go to, then
    // the front-end and its store. The wrapper takes over the store and watches m_killed, so a
    // test can change the flag at any time after Boot.
    MorvuIAP* Boot() {
        CreatePlayer();
        auto* iap = Engine::GameObject::Create("IAP")->AddComponent<MorvuIAP>();
        auto store = std::make_unique<DesktopStore>();
        m_desktop = store.get();
        iap->SetStoreAdaptor(std::make_unique<Testing::KillableStore>(std::move(store), &m_killed));
        EXPECT_TRUE(FrameUntil([&] { return iap->IsIAPInitialized(); }, 10));
        return iap;
    }
    /// One purchase as a panel runs it; true when it succeeded.
    bool Buy(const std::string& id) {
        // The purchase object stays on the stack until the routine reports that it is done,
        // because the routine runs on it across frames.
        IapBuyProduct buy;
        Testing::RoutineRunner* run = Testing::RoutineRunner::Start(buy.BuyProductCo(Product(id)));
        EXPECT_TRUE(FrameUntil([&] { return run->done; }));
        return buy.m_isSuccess();
    }
    /// What the application object does every frame.
    void DrainFrames(int count) {
        for (int i = 0; i < count; ++i) {
            if (MorvuIAP* iap = MorvuIAP::Instance()) iap->RestoreIAPProduct();
            Frame();
        }
    }

    // Not owned: taken before the store is moved into its wrapper, and set anew by each Boot.
    DesktopStore* m_desktop = nullptr;
    // While true, confirmations do not reach the store, so a granted purchase stays pending there.
    bool m_killed = false;
};

TEST_F(DesktopStoreTest, ProductsComeFromTheGameDataInDollars) {
    Boot();
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(&Product("coins_1000")), "USD 1.99");
    EXPECT_EQ(MorvuIapUtility::GetFormatPrice(&Product("unlimited_lives")), "USD 1,234.50");
    EXPECT_EQ(m_desktop->GetAllProducts().size(), 4u);
}

TEST_F(DesktopStoreTest, TheSettingDecidesHowTheNextPurchaseEnds) {
    struct Case {
        Outcome outcome;
        bool success;
        int coinsAfterRun;
        int coinsLater;
    };
    // A player starts with 200 coins and the product adds 1000. DeliverLate is the odd case: the
    // purchase reports failure with 200 coins, yet the coins arrive later and make 1200.
    const std::vector<Case> cases{
        {Outcome::Complete, true, 1200, 1200},
        {Outcome::Fail, false, 200, 200},
        {Outcome::Cancel, false, 200, 200},
        {Outcome::DeliverLate, false, 200, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Restart();
        // Restart alone would carry the coins of the case before into this one, so the data folder
        // is emptied to begin at 200 again.
        std::filesystem::remove_all(m_dataPath);
        std::filesystem::create_directories(m_dataPath);
        Boot();
        m_desktop->m_nextPurchase = c.outcome;
        m_desktop->m_lateDeliverySeconds = 2.0f;
        EXPECT_EQ(Buy("coins_1000"), c.success);
        EXPECT_EQ(Count(Name::Coin), c.coinsAfterRun);
        EXPECT_EQ(m_desktop->m_nextPurchase, Outcome::Complete) << "the setting holds for one purchase";
        // The run has to last longer than the late delivery's 2 seconds; in the other cases it
        // shows that nothing more is granted.
        DrainFrames(180);
        EXPECT_EQ(Count(Name::Coin), c.coinsLater);
        EXPECT_TRUE(m_desktop->state().pending.empty());
    }
}

TEST_F(DesktopStoreTest, AnOwnedNonConsumableCannotBeBoughtAgain) {
    Boot();
    ASSERT_TRUE(Buy("remove_ads"));
    EXPECT_EQ(m_desktop->state().owned.size(), 1u);
    EXPECT_FALSE(Buy("remove_ads"));
}

TEST_F(DesktopStoreTest, AKillBetweenTheSaveAndTheConfirmationLosesNothingAndGrantsOnce) {
    Boot();
    m_killed = true;  // the game dies before the store hears of the confirmation
    ASSERT_TRUE(Buy("coins_1000"));
    // The player has the coins but the store was never told, so the transaction is still open when
    // the process ends.
    ASSERT_EQ(m_desktop->state().pending.size(), 1u);
    Restart();

    // Cleared before Boot so that the new process can confirm the redelivered transaction.
    m_killed = false;
    MorvuIAP* iap = Boot();
    EXPECT_EQ(Count(Name::Coin), 1200) << "granted and saved before the kill";
    // Plain frames are used because DrainFrames would process the restored product and empty the
    // list before it can be checked.
    Frame(2);
    EXPECT_EQ(iap->m_productsWillBeRestored, (std::vector<std::string>{"coins_1000"})) << "delivered again";
    DrainFrames(3);
    EXPECT_EQ(Count(Name::Coin), 1200) << "the record lists the transaction: not granted twice";
    EXPECT_TRUE(m_desktop->state().pending.empty());
    EXPECT_EQ(GameStorage::GetData().iapCount, 1);
}

TEST_F(DesktopStoreTest, AKillBeforeTheGrantIsMadeGoodAtTheNextStart) {
    MorvuIAP* iap = Boot();
    // The purchase is started directly instead of through Buy, which would run on until the coins
    // were granted.
    ASSERT_TRUE(iap->PurchaseProduct("coins_1000"));
    Frame();  // paid; the game dies before its delivery is processed
    Restart();

    Boot();
    // Starting up grants nothing by itself; the coins come only once the frames below process the
    // delivery.
    EXPECT_EQ(Count(Name::Coin), 200);
    DrainFrames(5);
    EXPECT_EQ(Count(Name::Coin), 1200);
    EXPECT_TRUE(m_desktop->state().pending.empty());
    // A second restart shows that the transaction was closed: the store does not deliver it again
    // and the count stays at 1200.
    Restart();
    Boot();
    DrainFrames(5);
    EXPECT_EQ(Count(Name::Coin), 1200);
}

TEST_F(DesktopStoreTest, TheIPhoneRestoreDeliversOwnedProductsWhichAreNotGrantedTwice) {
    Boot();
    ASSERT_TRUE(Buy("unlimited_lives"));
    // The platform is switched only after the purchase, so that RestorePurchase takes the iPhone
    // path. TearDown sets it back to Desktop.
    Engine::Application::setPlatform(Engine::PlatformProfile::IPhone);
    MorvuIAP::Instance()->RestorePurchase();
    Frame(3);
    EXPECT_EQ(MorvuIAP::Instance()->purchaseResult(), MorvuIAP::PurchasingResult::Purchased);
    EXPECT_EQ(MorvuIAP::Instance()->m_productsWillBeRestored, (std::vector<std::string>{"unlimited_lives"}));
    DrainFrames(2);
    // The restored product passes through the same queue as a late delivery, but the purchase
    // count stays at 1 because it was already granted.
    EXPECT_EQ(GameStorage::GetData().iapCount, 1);
    EXPECT_EQ(m_desktop->state().owned.size(), 1u);
}

}  // namespace
}  // namespace Morvu
