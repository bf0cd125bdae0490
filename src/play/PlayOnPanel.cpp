/*
 * Settles the ways to play on once the shots have run out: coins at once, a rewarded video or a
 * store purchase over several frames. Both routines set m_isBusy before their first wait, clear it
 * when the result is in, and report through a reference the caller must keep alive until then.
 * Adding the shots is left to the caller.
 */
#include "play/PlayOnPanel.h"

#include <optional>

#include "data/MorvuAnalytics.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/ILevelServices.h"
#include "play/ProductPrice.h"

namespace Morvu::BubbleGameNS {

void PlayOnPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_addCoinButton = map.Remap(m_addCoinButton);
    m_playOnWithCoinButton = map.Remap(m_playOnWithCoinButton);
    m_playOnWithVideoAdButton = map.Remap(m_playOnWithVideoAdButton);
    m_playOnWithIapButton = map.Remap(m_playOnWithIapButton);
    m_coinLabel = map.Remap(m_coinLabel);
    m_videoAdTransform = map.Remap(m_videoAdTransform);
    m_iapReviveTransform = map.Remap(m_iapReviveTransform);
    m_iapPriceLabel = map.Remap(m_iapPriceLabel);
    // Taken by reference, so that the remapped display lands in the stored entry and not in a
    // copy.
    for (auto& level : m_rewardLevels) level.displayObject = map.Remap(level.displayObject);
}

ILevelServices& PlayOnPanel::services() const {
    return m_bubbleGame != nullptr ? m_bubbleGame->services() : ILevelServices::Default();
}

bool PlayOnPanel::PayToPlayOn() {
    ILevelServices& out = services();
    // A balance equal to the price is enough: 50 coins pay a price of 50, while 49 stay untouched
    // and give false.
    if (out.GetCoinCount() < m_coinCount) return false;
    out.SpendCoins(m_coinCount);
    return true;
}

Engine::Routine PlayOnPanel::WatchPlayOnVideoCo(WatchVideoSource source, bool& rewarded) {
    m_isBusy = true;
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().ClickReviveVideo();
    co_await WatchRewardVideoCo(source, rewarded);
    m_isBusy = false;
}

Engine::Routine PlayOnPanel::BuyPlayOnCo(bool& bought) {
    m_isBusy = true;
    // The purchase grants and saves the product's items itself; the panel only answers with the shots.
    co_await BuyLevelProductCo(m_fiveBubbleIapProductId, bought);
    m_isBusy = false;
    if (bought) MorvuAnalytics::Instance().BuyFiveBubbleOnReviveOnce();
}

void PlayOnPanel::ShowPlayOnPrice() {
    // The label keeps its text when the product or its price cannot be found.
    if (const MorvuIAPProduct* product = FindLevelProduct(m_fiveBubbleIapProductId))
        if (std::optional<std::string> price = ProductPriceText(*product))
            if (Engine::Text* label = m_iapPriceLabel.get()) label->setText(*price);
}

}  // namespace Morvu::BubbleGameNS
