/*
 * Sells one bundle of a pre-level booster for coins in a popup. Show stores the booster and opens
 * the panel; after Start and one frame's wait, the price, icon and texts are filled in and the
 * canvas is switched on. A click settles the outcome in m_completionCode, which the handlers set
 * once and do not change again; they do not close the panel themselves. BuildTemplate makes the
 * master that panels are cloned from, and OnCloned ties a clone to its own children.
 */
#include "shell/BuyPreWarBoosterPanel.h"

#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/CoinSystem.h"
#include "data/GameItem.h"
#include "data/Inventory.h"
#include "data/LanguageManager.h"
#include "data/Player.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/PreWarBoosterBar.h"
#include "shell/PreWarBoosterItemView.h"

namespace Morvu {

namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

constexpr Vector2 kBoxSize{860.0f, 860.0f};
constexpr Vector2 kTitlePosition{0.0f, 340.0f};
constexpr int kTitleFontSize = 64;
constexpr Vector2 kIconPosition{0.0f, 130.0f};
constexpr float kIconSize = 240.0f;
constexpr Vector2 kBundlePosition{95.0f, 45.0f};
constexpr int kBundleFontSize = 52;
constexpr Vector2 kDescPosition{0.0f, -95.0f};
constexpr Vector2 kDescSize{740.0f, 150.0f};
constexpr int kDescFontSize = 40;
constexpr Vector2 kBuyPosition{0.0f, -290.0f};
constexpr Vector2 kBuySize{420.0f, 130.0f};
constexpr float kCoinSize = 70.0f;
constexpr int kPriceFontSize = 60;
// The close button sits just inside the box's corner: its centre at 380 plus half its size, 48,
// reaches 428, and the box ends at 430.
constexpr Vector2 kClosePosition{380.0f, 380.0f};
constexpr float kCloseSize = 96.0f;

// Gives null when the player, the inventory or the item is missing, so callers have to check the
// result.
GameItem* PlayerItem(GameItemName::Name name) {
    const Player* player = Player::Instance();
    return player && player->m_inventory ? player->m_inventory->GetItem(name) : nullptr;
}
}  // namespace

void BuyPreWarBoosterPanel::RegisterTemplate() { PanelFactory::Register<BuyPreWarBoosterPanel>(&BuildTemplate); }

// The booster is stored before the panel opens, because Fill looks up its detail and price by it.
void BuyPreWarBoosterPanel::Show(GameItemName::Name gameItem) {
    m_gameItem = gameItem;
    OpenPanel();
}

// The template's title, description and price are empty, so a new clone stays hidden until SetupCo
// has filled them.
void BuyPreWarBoosterPanel::OnInstantiateFromTemplate() {
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(false);
}

void BuyPreWarBoosterPanel::Start() {
    UIPanel::Start();
    BindButton(m_buyButton.get(), &BuyPreWarBoosterPanel::OnBuyClick);
    StartRoutine(SetupCo());
}

Engine::Routine BuyPreWarBoosterPanel::SetupCo() {
    co_await Engine::NextFrame();
    // Filling and switching on happen in the same step, so the panel is first seen with its texts
    // in place.
    Fill();
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(true);
}

// Prices the bundle for the player's present level. Both failures log an error and give 0.
int BuyPreWarBoosterPanel::BundlePrice(GameItemName::Name gameItem) {
    const CoinSystem* coins = CoinSystem::Instance();
    const Player* player = Player::Instance();
    if (!coins || !player) {
        Engine::Log::Error("BuyPreWarBoosterPanel: no coin system or player to price the booster");
        return 0;
    }
    // Levels are counted from 0 here and the player's from 1: a player at level 12 is priced by
    // LevelName(0, 11).
    const std::vector<int> prices = coins->GetBoosterBundlePrize(gameItem, LevelName(0, player->GetPlayerLevel() - 1));
    // The list has to reach past the wanted index: for index 2 it needs at least three prices.
    if (prices.size() <= kBundlePriceIndex) {
        Engine::Log::Error("BuyPreWarBoosterPanel: the coin system has no bundle of " + std::to_string(kBundleCount));
        return 0;
    }
    return prices[kBundlePriceIndex];
}

void BuyPreWarBoosterPanel::Fill() {
    const GameItemDetail* detail = nullptr;
    for (const GameItemDetail& entry : m_gameItemValues)
        if (entry.gameItem == m_gameItem) {
            detail = &entry;
            break;
        }
    // The price is set before the check on the detail, so OnBuyClick has the right amount even
    // when the booster has no texts to show.
    m_price = BundlePrice(m_gameItem);
    if (!detail) {
        Engine::Log::Error("BuyPreWarBoosterPanel: no detail for the booster " + std::string(GameItemName::ToString(m_gameItem)));
        return;
    }
    LanguageManager2& language = LanguageManager2::Instance();
    if (Engine::Image* icon = m_iconImage.get()) icon->setSprite(Engine::ArtCatalogue::Shared().Get(detail->icon));
    if (Engine::Text* title = m_title.get()) title->setText(language.GetTr(detail->title));
    if (Engine::Text* desc = m_desc.get()) desc->setText(language.GetTr(detail->content));
    if (Engine::Text* price = m_priceLabel.get()) price->setText(std::to_string(m_price));
}

void BuyPreWarBoosterPanel::OnBuyClick() {
    // The first answer stands, so a second press before the panel is gone cannot charge the player
    // twice.
    if (m_completionCode != CompletionCode::None) return;
    GameItem* coins = PlayerItem(GameItemName::Name::Coin);
    GameItem* booster = PlayerItem(m_gameItem);
    // A missing item is treated like too few coins: nothing is changed and the answer is Shop.
    // With a price of 900, a player with 899 coins is sent there, while one with exactly 900 buys
    // and is left with 0.
    if (!coins || !booster || coins->value < m_price) {
        m_completionCode = CompletionCode::Shop;
        return;
    }
    coins->ChangeGameItemValue(-m_price);
    booster->ChangeGameItemValue(kBundleCount);
    m_completionCode = CompletionCode::Buy;
}

void BuyPreWarBoosterPanel::OnCloseClick() {
    // Closing after a purchase keeps the earlier answer, so the opener still learns of it.
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
}

// After cloning, the fields still refer to the template's children; without the remap, Fill would
// write into the template and leave the clone empty. A new field that refers to a child needs its
// line here. The booster details are plain data and need none.
void BuyPreWarBoosterPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_iconImage = map.Remap(m_iconImage);
    m_title = map.Remap(m_title);
    m_desc = map.Remap(m_desc);
    m_buyButton = map.Remap(m_buyButton);
    m_priceLabel = map.Remap(m_priceLabel);
}

BuyPreWarBoosterPanel* BuyPreWarBoosterPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("BuyPreWarBoosterPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<BuyPreWarBoosterPanel>();
    frame.Attach(panel);
    for (GameItemName::Name item : kPreWarBoosterItems) {
        // The same term serves both texts: an item named Bomb would give "PreWarBooster/Bomb" for
        // the title and "PreWarBooster/Bomb_Desc" for the description.
        const std::string term = "PreWarBooster/" + std::string(GameItemName::ToString(item));
        panel->m_gameItemValues.push_back({item, PreWarBoosterItemView::IconArt(item), term, term + "_Desc"});
    }
    panel->m_title = UIBuilder::CreateText("Title", frame.box, RectPlacement::Centered(kTitlePosition, {760.0f, 90.0f}), "",
                                           kTitleFontSize, PopupTemplate::kTextColor);
    Engine::Image* icon = UIBuilder::CreateImage("Icon", frame.box, RectPlacement::Centered(kIconPosition, {kIconSize, kIconSize}),
                                                 Engine::Color::White());
    panel->m_iconImage = icon;
    // The count is the same for every booster, so it is written into the template and Fill leaves
    // it alone. As a child of the icon it moves with it.
    UIBuilder::CreateText("Bundle", &icon->transform(), RectPlacement::Centered(kBundlePosition, {120.0f, 70.0f}),
                          "x" + std::to_string(kBundleCount), kBundleFontSize, PopupTemplate::kTextColor);
    panel->m_desc = UIBuilder::CreateText("Desc", frame.box, RectPlacement::Centered(kDescPosition, kDescSize), "",
                                          kDescFontSize, PopupTemplate::kTextColor);
    panel->m_desc->setWrap(true);
    Engine::Image* buy = UIBuilder::CreateImage("Buy", frame.box, RectPlacement::Centered(kBuyPosition, kBuySize),
                                                Engine::Color::White());
    buy->setSprite(Engine::ArtCatalogue::Shared().Get("ui/button_green"));
    panel->m_buyButton = buy->gameObject()->AddComponent<Engine::Button>();
    // The coin's centre is at -210 + 70 = -140, so it spans -175 to -105 and leaves 35 units to
    // the button's left edge.
    Engine::Image* coin = UIBuilder::CreateImage("Coin", &buy->transform(),
                                                 RectPlacement::Centered({-kBuySize.x * 0.5f + kCoinSize, 0.0f}, {kCoinSize, kCoinSize}),
                                                 Engine::Color::White());
    coin->setSprite(Engine::ArtCatalogue::Shared().Get("icon/coin"));
    coin->setRaycastTarget(false);
    // The price is 420 - 140 = 280 wide around 35, so it spans -105 to 175: it begins where the
    // coin ends and leaves the same 35 units on the right.
    panel->m_priceLabel = UIBuilder::CreateText("Price", &buy->transform(),
                                                RectPlacement::Centered({kCoinSize * 0.5f, 0.0f}, {kBuySize.x - kCoinSize * 2.0f, kBuySize.y}),
                                                "", kPriceFontSize, PopupTemplate::kButtonTextColor);
    panel->m_priceLabel->setRaycastTarget(false);
    Engine::Image* close = UIBuilder::CreateImage("Close", frame.box, RectPlacement::Centered(kClosePosition, {kCloseSize, kCloseSize}),
                                                  Engine::Color::White());
    close->setSprite(Engine::ArtCatalogue::Shared().Get("icon/close"));
    panel->m_closeButton = close->gameObject()->AddComponent<Engine::Button>();
    return panel;
}

}  // namespace Morvu
