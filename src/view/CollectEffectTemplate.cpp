/*
 * Builds in code the inactive object tree that reward collection shows are copied from. Build2
 * works from the back to the front: a dimmed canvas with a top bar, three counter groups on that
 * bar, then a separate item layer with the coin flyers and the icon flight. Each counter is given
 * the rect at which its rewards land, and the effect keeps pointers to the parts. Later steps read
 * what earlier ones stored, such as the coin counter that receives the flyers' coins, so the order
 * of the sections matters.
 */
#include "view/CollectEffectTemplate.h"

#include <string>

#include "data/CoinFlyer.h"
#include "data/CoinFlyerController.h"
#include "data/GameItem.h"
#include "data/GameItemCollectAmountHint.h"
#include "data/GameItemCollectEffect2.h"
#include "data/GameItemFly.h"
#include "data/GameResources.h"
#include "data/UIBoosterStockView.h"
#include "data/UICoinView.h"
#include "data/UILivesCountView.h"
#include "data/UILivesTimeView.h"
#include "data/WorldLayerOverlay.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "view/PanelArt.h"
#include "view/WinRewardEffect.h"

namespace Morvu {
namespace {
using Engine::Color;
using Engine::RectPlacement;
using Engine::UIBuilder;
using Name = GameItemName::Name;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
constexpr float kTopBarHeight = 170.0f;
constexpr int kCounterFontSize = 52;
constexpr int kHintFontSize = 44;
constexpr float kIconSize = 96.0f;
constexpr float kCoinFlyerScale = 0.5f;

// Gives null while no GameResources instance exists, so the counters can still be built, though
// without their item.
GameItem* Item(Name name) {
    const GameResources* resources = GameResources::Instance();
    return resources != nullptr ? resources->FindItem(name) : nullptr;
}

Engine::Image* ArtImage(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, float size, const std::string& art) {
    return BubbleGameNS::PanelArt::Image(name, parent, at, {size, size}, art);
}

// The hint is a component on the text's own object, so moving or switching off the hint moves or
// hides its text too.
GameItemCollectAmountHint* MakeHint(const std::string& name, Engine::Transform* parent) {
    Engine::Text* text = UIBuilder::CreateText(name, parent, RectPlacement::Centered({}, {200.0f, 64.0f}), "", kHintFontSize, kGold);
    auto* hint = text->gameObject()->AddComponent<GameItemCollectAmountHint>();
    hint->m_label = text;
    return hint;
}

GameItemFly2* MakeFly(Engine::Transform* parent) {
    auto* fly = Engine::GameObject::Create("Fly", parent)->AddComponent<GameItemFly2>();
    fly->BuildTemplate(Engine::ArtCatalogue::Shared().Get("icon/clock"), kGold);
    return fly;
}
}  // namespace

GameItemCollectEffect2* CollectEffectTemplate::Build2(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::Create("GameItemCollectEffect2", parent);
    auto* effect = root->AddComponent<GameItemCollectEffect2>();
    Engine::Canvas* canvas = UIBuilder::CreateCanvas("Canvas", &root->transform(), "UI", 0);
    effect->m_canvas = canvas;
    auto* background = UIBuilder::CreateImage("Background", &canvas->transform(), RectPlacement::Fill(), {0.0f, 0.0f, 0.05f, 0.6f});
    // The dimmer fills the whole canvas; as a raycast target it would catch touches everywhere.
    background->setRaycastTarget(false);
    // Fading this group fades the dimmer alone, because the bar is its sibling and not its child.
    effect->m_backgroundCanvasGroup = background->gameObject()->AddComponent<Engine::CanvasGroup>();

    // Anchored to both top corners with no extra width, the bar is as wide as the canvas; the
    // pivot on its top edge makes its 170 units hang down from there.
    Engine::Image* bar = UIBuilder::CreateImage("TopBar", &canvas->transform(),
                                                {{0, 1}, {1, 1}, {0, 0}, {0, kTopBarHeight}, {0.5f, 1.0f}}, kWhite);
    bar->setSprite(Engine::ArtCatalogue::Shared().Get("hud/top_bar"));
    effect->m_topBarTransform = bar->rectTransform();
    Engine::Transform* barT = &bar->transform();

    Engine::RectTransform* coinRoot = UIBuilder::CreateRect("Coins", barT, RectPlacement::Centered({-300.0f, 0.0f}, {300.0f, 120.0f}));
    auto* coins = coinRoot->gameObject()->AddComponent<UICoinView>();
    coins->m_coinItem = Item(Name::Coin);
    coins->m_dropTargetTransform = ArtImage("CoinIcon", &coinRoot->transform(), {-100.0f, 0.0f}, kIconSize, "item/Coin")->rectTransform();
    coins->m_label = UIBuilder::CreateText("Label", &coinRoot->transform(), RectPlacement::Centered({50.0f, 0.0f}, {200.0f, 90.0f}), "",
                                           kCounterFontSize, kWhite);
    coins->m_hintContainerTr = UIBuilder::CreateRect("Hints", &coinRoot->transform(), RectPlacement::Centered({50.0f, -100.0f}, {200.0f, 64.0f}));
    coins->m_hintTemplate = MakeHint("HintTemplate", &coinRoot->transform());
    // The template is switched off by itself, as the bar around it is meant to be seen. It sits
    // beside the Hints container, not in it, so the container holds no template among its hints.
    coins->m_hintTemplate->gameObject()->SetActive(false);
    effect->m_coinView = coins;
    effect->m_coinItemCollectAmountHint = MakeHint("CoinHint", &coinRoot->transform());
    effect->m_coinItemCollectAmountHint->GetComponent<Engine::RectTransform>()->setAnchoredPosition({50.0f, -110.0f});

    Engine::RectTransform* livesRoot = UIBuilder::CreateRect("Lives", barT, RectPlacement::Centered({40.0f, 0.0f}, {300.0f, 120.0f}));
    auto* livesCount = livesRoot->gameObject()->AddComponent<UILivesCountView>();
    Engine::Image* heart = ArtImage("Heart", &livesRoot->transform(), {-90.0f, 0.0f}, kIconSize, "item/Lives");
    livesCount->m_livesItem = Item(Name::Lives);
    livesCount->m_dropTargetTransform = heart->rectTransform();
    // The label fills the heart and the clock below is centred on the same heart, so the count and
    // the unlimited sign share one spot.
    livesCount->m_livesCountLabel = UIBuilder::CreateText("Count", &heart->transform(), RectPlacement::Fill(), "", 44, kWhite);
    livesCount->m_unlimitedLivesGameObject = ArtImage("Unlimited", &heart->transform(), {0.0f, 0.0f}, 48.0f, "icon/clock")->gameObject();
    // Both lives views sit on one object but have separate landing points: the heart for the
    // count, the timer text for the time.
    auto* livesTime = livesRoot->gameObject()->AddComponent<UILivesTimeView>();
    livesTime->m_nextRecoverTimeLabel = UIBuilder::CreateText("Timer", &livesRoot->transform(),
                                                              RectPlacement::Centered({60.0f, 0.0f}, {180.0f, 90.0f}), "", 40, kWhite);
    livesTime->m_dropTargetTransform = livesTime->m_nextRecoverTimeLabel->rectTransform();
    effect->m_livesCountView = livesCount;
    effect->m_livesTimeView = livesTime;

    Engine::RectTransform* boosterRoot = UIBuilder::CreateRect("Boosters", barT, RectPlacement::Centered({360.0f, 0.0f}, {300.0f, 120.0f}));
    auto* boosters = boosterRoot->gameObject()->AddComponent<UIBoosterStockView>();
    if (const GameResources* resources = GameResources::Instance()) boosters->m_boosterItems = resources->m_boosterGameItems;
    boosters->m_dropTargetTransform = ArtImage("BoosterIcon", &boosterRoot->transform(), {-90.0f, 0.0f}, kIconSize, "booster/Bomb")->rectTransform();
    boosters->m_sumLabel = UIBuilder::CreateText("Sum", &boosterRoot->transform(), RectPlacement::Centered({50.0f, 0.0f}, {180.0f, 90.0f}),
                                                 "", kCounterFontSize, kWhite);
    boosters->m_autoUpdate = true;
    effect->m_boosterStockView = boosters;

    // The item layer hangs under the root and not under the canvas, since the coins in it are
    // drawn by sprite renderers and not as UI images; the sorting group makes its contents sort as
    // one unit.
    Engine::GameObject* layer = Engine::GameObject::Create("Items", &root->transform());
    layer->AddComponent<Engine::SortingGroup>();
    layer->AddComponent<WorldLayerOverlay>();
    effect->m_objectTransform = &layer->transform();
    effect->m_flyObjectContainer = &Engine::GameObject::Create("Flights", &layer->transform())->transform();

    // Pairs each item with its icon. Null entries in the resource list are skipped, as the item's
    // name is read here.
    if (const GameResources* resources = GameResources::Instance())
        for (GameItem* item : resources->m_gameItems)
            if (item != nullptr)
                effect->m_gameItemDefs.push_back(
                    {item, Engine::ArtCatalogue::Shared().Get(BubbleGameNS::WinPanelNS::WinRewardEffect::IconArtOf(item->itemName))});
    // Uses m_objectTransform, so the layer has to be made first.
    auto* flyers = Engine::GameObject::Create("CoinFlyers", effect->m_objectTransform)->AddComponent<CoinFlyerController>();
    Engine::GameObject* coin = Engine::GameObject::Create("CoinFlyer", &flyers->transform());
    auto* flyer = coin->AddComponent<CoinFlyer>();
    flyer->m_renderer = coin->AddComponent<Engine::SpriteRenderer>();
    flyer->m_renderer->setSprite(Engine::ArtCatalogue::Shared().Get("item/Coin"));
    // Off, so the coin that serves as the flyers' pattern is not seen when a copy of the whole
    // show is switched on.
    coin->SetActive(false);
    flyers->m_flyerTemplate = flyer;
    flyers->m_flyerScale = kCoinFlyerScale;
    flyers->m_defaultCoinReceiver = coins;
    effect->m_coinFlyerController = flyers;
    effect->m_gameItemFlyTemplate = MakeFly(effect->m_flyObjectContainer);
    // Switching off the root alone hides everything under it, whatever the children's own active
    // flags say.
    root->SetActive(false);
    return effect;
}

}  // namespace Morvu
