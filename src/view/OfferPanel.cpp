/*
 * Drives an in-level offer from display to outcome. Start fills in the price and item counts over
 * two frames, the buy routine then waits for the purchase and the flying icons, and the result is
 * left in m_completionCode for the panel's owner to read. m_isBusy and that code together gate
 * both buttons, so one outcome is recorded at a time. The two concrete offers share the same
 * layout and differ in title and product id.
 */
#include "view/OfferPanel.h"

#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/GameItem.h"
#include "data/GameItemCollectEffect.h"
#include "data/GameItemView.h"
#include "data/MorvuIAP.h"
#include "data/MorvuIAPProduct.h"
#include "data/MorvuIapUtility.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/ProductPrice.h"

namespace Morvu::BubbleGameNS {

// An empty id gives null without a lookup; callers treat null as nothing to sell.
MorvuIAPProduct* OfferPanel::Product() const { return m_productId.empty() ? nullptr : FindLevelProduct(m_productId); }

void OfferPanel::Start() {
    UIPanel::Start();
    BindButton(m_buyButton.get(), &OfferPanel::OnBuyClick);
    // Stays hidden until UpdateItems has set the counts and fades the block in.
    if (Engine::CanvasGroup* block = m_itemInfoCanvasGroup.get()) block->gameObject()->SetActive(false);
    StartRoutine(StartCo());
}

Engine::Routine OfferPanel::StartCo() {
    // Buying and closing are both refused until the price and items have been filled in.
    m_isBusy = true;
    co_await Engine::NextFrame();
    UpdatePrice();
    co_await Engine::NextFrame();
    UpdateItems();
    m_isBusy = false;
}

void OfferPanel::UpdatePrice() {
    const MorvuIAPProduct* product = Product();
    if (product == nullptr) return;
    Engine::Text* label = m_priceLabel.get();
    const MorvuIAP* iap = MorvuIAP::Instance();
    if (iap == nullptr || !iap->m_isIapInitialized) {
        if (label != nullptr) label->setText(MorvuIapUtility::kLoadingText);
        return;
    }
    // Without a price text the label keeps what it had.
    if (std::optional<std::string> price = ProductPriceText(*product))
        if (label != nullptr) label->setText(*price);
}

void OfferPanel::UpdateItems() {
    const MorvuIAPProduct* product = Product();
    // Each view is matched to the product by item name, and the first match supplies the count: a
    // Coin entry of 500 reads "x500". Views with no match are hidden, which is all of them when
    // there is no product.
    for (const auto& ref : m_items) {
        GameItemView* view = ref.get();
        if (view == nullptr) continue;
        const GameItemValue* found = nullptr;
        if (product != nullptr)
            for (const GameItemValue& value : product->gameItems)
                if (value.item != nullptr && value.item->itemName == view->m_itemName) {
                    found = &value;
                    break;
                }
        view->gameObject()->SetActive(found != nullptr);
        if (found != nullptr)
            if (Engine::Text* count = view->m_countLabel.get()) count->setText("x" + std::to_string(found->value));
    }
    if (Engine::CanvasGroup* block = m_itemInfoCanvasGroup.get()) {
        block->gameObject()->SetActive(true);
        // Made transparent in the same step as it is activated, so it doesn't flash at full
        // opacity before the fade.
        block->setAlpha(0.0f);
        Engine::Tweens::Fade(*block, 1.0f, kItemFadeSeconds);
    }
}

void OfferPanel::OnBuyClick() {
    // A second click during a purchase, or after an outcome is recorded, must not start another
    // purchase.
    if (m_isBusy || m_completionCode != CompletionCode::None) return;
    StartRoutine(BuyProductCo());
}

void OfferPanel::OnCloseClick() {
    if (m_isBusy || m_completionCode != CompletionCode::None) return;
    // Only records the choice; the panel isn't closed here.
    m_completionCode = CompletionCode::Close;
}

Engine::Routine OfferPanel::BuyProductCo() {
    m_isBusy = true;
    bool bought = false;
    // The result comes back through a reference to a local, which stays valid because it lives in
    // this routine's frame while it is suspended.
    co_await BuyLevelProductCo(m_productId, bought);
    m_isBusy = false;
    const MorvuIAPProduct* product = bought ? Product() : nullptr;
    // After a failed purchase the code is still None and the busy flag is down, so the player can
    // try again or close.
    if (product == nullptr) co_return;
    co_await CollectCo(*product);
    // Set last, so whoever polls the code sees Buy only after the collect show is over.
    m_completionCode = CompletionCode::Buy;
}

Engine::Routine OfferPanel::CollectCo(const MorvuIAPProduct& product) {
    GameItemCollectEffect* effectTemplate = m_gameItemCollectEffect.get();
    Engine::Image* icon = m_iconImage.get();
    // The show is optional: without its template or an icon to copy, BuyProductCo goes straight on
    // to record the purchase.
    if (effectTemplate == nullptr || icon == nullptr) co_return;
    m_isBusy = true;
    // The show becomes a sibling of the panel, not its child.
    Engine::Transform* parent = transform().parent();
    GameItemCollectEffect* show = Engine::GameObject::Instantiate(*effectTemplate, parent);
    if (show == nullptr) {
        m_isBusy = false;
        co_return;
    }
    Engine::Canvas* canvas = m_canvas.get();
    // Sorted above the panel's canvas: a canvas at order 10 gives the show 60, and no canvas gives
    // 50.
    show->Setup(canvas != nullptr ? canvas->worldCamera() : nullptr,
                (canvas != nullptr ? canvas->sortingOrder() : 0) + kCollectShowSortingOffset, "");
    // The purchase has granted and saved the items already: the show only flies them.
    show->m_displayOnly = true;
    show->gameObject()->SetActive(true);
    show->Collect(product.gameItems, GameItemCollectEffect::CreateIconObject(*icon), 1.0f, false, true);
    // The show may be destroyed during the wait, so it is watched through a Ref; a null Ref ends
    // the wait just as m_isShow turning false does.
    Engine::Ref<GameItemCollectEffect> alive(show);
    co_await Engine::WaitWhile([&alive] { return alive.get() != nullptr && alive->m_isShow; });
    m_isBusy = false;
}

// Points the copied references at the copy's own parts; otherwise a cloned panel would go on
// updating the labels and items of its source.
void OfferPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_buyButton = map.Remap(m_buyButton);
    m_iconImage = map.Remap(m_iconImage);
    m_gameItemCollectEffect = map.Remap(m_gameItemCollectEffect);
    m_priceLabel = map.Remap(m_priceLabel);
    for (auto& item : m_items) item = map.Remap(item);
    m_itemInfoCanvasGroup = map.Remap(m_itemInfoCanvasGroup);
}

void OfferPanel::BuildParts(OfferPanel& panel, Engine::Transform& box, const std::string& title) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    constexpr Engine::Color kBuyColour{0.30f, 0.65f, 0.30f, 1.0f};
    constexpr Engine::Color kIconColour{0.95f, 0.75f, 0.30f, 1.0f};
    UIBuilder::CreateText("Title", &box, RectPlacement::Centered({0.0f, 380.0f}, {640.0f, 80.0f}), title, 52,
                          PopupTemplate::kTextColor);
    panel.m_iconImage = UIBuilder::CreateImage("Icon", &box, RectPlacement::Centered({0.0f, 200.0f}, {220.0f, 220.0f}), kIconColour);
    Engine::RectTransform* items = UIBuilder::CreateRect("Items", &box, RectPlacement::Centered({0.0f, 0.0f}, {640.0f, 120.0f}));
    panel.m_itemInfoCanvasGroup = items->gameObject()->AddComponent<Engine::CanvasGroup>();
    const GameItemName::Name kinds[] = {GameItemName::Name::Coin, GameItemName::Name::Bomb, GameItemName::Name::Rainbow,
                                        GameItemName::Name::Fireball};
    // The centres fall at -240, -80, 80 and 240. Labels 150 wide at steps of 160 leave gaps of 10,
    // and the row spans -315 to 315 inside the 640 wide rect. A fifth kind would be centred at
    // 400, outside it.
    float x = -240.0f;
    for (GameItemName::Name kind : kinds) {
        Engine::Text* label = UIBuilder::CreateText(std::string(GameItemName::ToString(kind)), &items->transform(),
                                                    RectPlacement::Centered({x, 0.0f}, {150.0f, 80.0f}), "", 38,
                                                    PopupTemplate::kTextColor);
        // The view sits on the label's own object, so hiding the view in UpdateItems hides its
        // count as well.
        auto* view = label->gameObject()->AddComponent<GameItemView>();
        view->m_itemName = kind;
        view->m_countLabel = label;
        panel.m_items.emplace_back(view);
        x += 160.0f;
    }
    Engine::Button* buy = UIBuilder::CreateButton("Buy", &box, RectPlacement::Centered({0.0f, -200.0f}, {420.0f, 110.0f}),
                                                  kBuyColour, "", 40, PopupTemplate::kButtonTextColor);
    panel.m_buyButton = buy;
    // A separate text filling the button carries the price, which is why the button's own caption
    // is empty.
    panel.m_priceLabel = UIBuilder::CreateText("Price", &buy->transform(), RectPlacement::Fill(), "", 40,
                                               PopupTemplate::kButtonTextColor);
    panel.m_closeButton = UIBuilder::CreateButton("Close", &box, RectPlacement::Centered({300.0f, 420.0f}, {90.0f, 90.0f}),
                                                  {0.7f, 0.3f, 0.3f, 1.0f}, "X", 44, PopupTemplate::kButtonTextColor);
}

void DontGiveUpOfferPanel::RegisterTemplate() {
    // The template is built only when the factory calls the lambda with a parent.
    PanelFactory::Register<DontGiveUpOfferPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

DontGiveUpOfferPanel* DontGiveUpOfferPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("DontGiveUpOfferPanel", parent, {760.0f, 960.0f});
    auto* panel = frame.root->AddComponent<DontGiveUpOfferPanel>();
    frame.Attach(panel);
    // Only the title is passed, as the constructor run by AddComponent has already set the product
    // id.
    BuildParts(*panel, *frame.box, "Don't give up!");
    return panel;
}

void SpecialLevelOfferPanel::RegisterTemplate() {
    PanelFactory::Register<SpecialLevelOfferPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

SpecialLevelOfferPanel* SpecialLevelOfferPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("SpecialLevelOfferPanel", parent, {760.0f, 960.0f});
    auto* panel = frame.root->AddComponent<SpecialLevelOfferPanel>();
    frame.Attach(panel);
    BuildParts(*panel, *frame.box, "Hard level ahead");
    return panel;
}

}  // namespace Morvu::BubbleGameNS
