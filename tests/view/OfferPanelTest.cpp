/*
 * Drives the offer panel through a purchase that succeeds, one that fails, and an opening before
 * the store is ready. Each test creates the player and the purchase service before opening the
 * panel, then reads the outcome from the panel's completion code, its labels and the player's item
 * counts.
 */
#include <gtest/gtest.h>

#include "data/StoreTestFixture.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Text.h"
#include "view/OfferPanel.h"

namespace Morvu::Testing {
namespace {

using BubbleGameNS::DontGiveUpOfferPanel;
using BubbleGameNS::OfferPanelCode;
using Name = GameItemName::Name;

class OfferPanelTest : public StoreTest {
protected:
    DontGiveUpOfferPanel* OpenOffer() {
        auto* panel = DontGiveUpOfferPanel::BuildTemplate(nullptr);
        panel->m_productId = "starter_pack";
        panel->gameObject()->SetActive(true);
        panel->OpenPanel(true);
        Frame(3);
        return panel;
    }
};

TEST_F(OfferPanelTest, ABoughtOfferGrantsItsItemsOnceAndAnswersBuy) {
    CreatePlayer();
    MorvuIAP* iap = CreateInitializedIap();
    DontGiveUpOfferPanel* panel = OpenOffer();
    // rfind with start 0 can only match at index 0, so this is a prefix test that leaves the
    // amount free.
    EXPECT_EQ(panel->m_priceLabel->text().rfind("USD ", 0), 0u) << panel->m_priceLabel->text();
    panel->OnBuyClick();
    Frame();
    Deliver(*iap, "starter_pack", "t-1");
    ASSERT_TRUE(FrameUntil([panel] { return panel->m_completionCode != OfferPanelCode::None; }));
    EXPECT_EQ(panel->m_completionCode, OfferPanelCode::Buy);
    // The failed purchase below ends at 200 coins, so the pack adds 100; a second grant would give
    // 400.
    EXPECT_EQ(Count(Name::Coin), 300);
    EXPECT_EQ(Count(Name::Bomb), 2);
}

TEST_F(OfferPanelTest, AFailedPurchaseLeavesTheOfferOpenAndCloseStillAnswers) {
    CreatePlayer();
    MorvuIAP* iap = CreateInitializedIap();
    DontGiveUpOfferPanel* panel = OpenOffer();
    panel->OnBuyClick();
    Frame();
    iap->OnPurchaseFail("starter_pack");
    // Running many frames gives a wrongly sent late answer time to show up.
    Frame(200);
    EXPECT_EQ(panel->m_completionCode, OfferPanelCode::None);
    EXPECT_FALSE(panel->m_isBusy);
    EXPECT_EQ(Count(Name::Coin), 200);
    panel->OnCloseClick();
    EXPECT_EQ(panel->m_completionCode, OfferPanelCode::Close);
}

TEST_F(OfferPanelTest, BeforeThePurchasesHaveInitialisedThePriceReadsLoading) {
    CreatePlayer();
    CreateIap();
    DontGiveUpOfferPanel* panel = OpenOffer();
    EXPECT_EQ(panel->m_priceLabel->text(), "Loading");
}

}  // namespace
}  // namespace Morvu::Testing
