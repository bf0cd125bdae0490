/*
 * Puts a small shop panel on screen to try purchases and rewarded videos. Install creates the
 * singletons that are missing and then the panel; Start builds the buttons, and Update rewrites
 * the status line from the current coin count and price. Each button starts a coroutine, BuyCo or
 * WatchCo, and both share m_busy, so a press is ignored while either is under way.
 */
#include "data/StoreShowcase.h"

#include <string>

#include "core/ScreenOverlay.h"
#include "data/AdBannerController.h"
#include "data/AppResource.h"
#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/IapBuyProduct.h"
#include "data/IapLoadingView.h"
#include "data/MorvuIAP.h"
#include "data/MorvuIAPProduct.h"
#include "data/MorvuIapUtility.h"
#include "data/Player.h"
#include "data/RewardVideoController.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {
// Update and BuyCo both look up this id, so the price shown belongs to the product bought. The
// button's "1000 coins" is fixed text and must be changed along with it.
constexpr const char* kProductId = "coins_1000";
constexpr Engine::Vector2 kButtonSize{640.0f, 140.0f};
// Vertical centres: the buy button covers 90 to 230, the watch button -110 to 30 and the status
// text -360 to -160, so none overlap. Larger sizes need new positions.
constexpr Engine::Vector2 kBuyPosition{0.0f, 160.0f};
constexpr Engine::Vector2 kWatchPosition{0.0f, -40.0f};
constexpr Engine::Vector2 kStatusPosition{0.0f, -260.0f};
constexpr Engine::Vector2 kStatusSize{900.0f, 200.0f};
constexpr Engine::Color kButtonColor{0.30f, 0.55f, 0.85f, 1.0f};
constexpr Engine::Color kTextColor{0.95f, 0.95f, 0.97f, 1.0f};
constexpr int kFontSize = 48;

// Gives 0 when the game resources or the coin item do not exist, so the status line can be drawn
// without them.
int Coins() {
    GameResources* resources = GameResources::Instance();
    GameItem* coin = resources ? resources->FindItem(GameItemName::Name::Coin) : nullptr;
    return coin ? coin->value : 0;
}
}  // namespace

// Singletons that already exist are kept as they are, but the showcase itself is created on each
// call, so a second call adds a second panel.
StoreShowcase* StoreShowcase::Install(bool playVideo) {
    if (!Player::Instance()) Engine::GameObject::Create("Player")->AddComponent<Player>();
    if (!MorvuIAP::Instance()) Engine::GameObject::Create("MorvuIAP")->AddComponent<MorvuIAP>();
    if (!AppResource::Instance()) {
        auto* resource = Engine::GameObject::Create("AppResource")->AddComponent<AppResource>();
        resource->m_iapLoadingView = IapLoadingView::Create(&resource->transform());
    }
    if (!RewardVideoController::Instance()) {
        auto* controller = Engine::GameObject::Create("RewardVideoController")->AddComponent<RewardVideoController>();
        ScreenOverlay loading = ScreenOverlay::Create("VideoLoading", &controller->transform(), 800, "Loading video...");
        controller->m_loadingCanvas = loading.root;
    }
    if (!AdBannerController::Instance()) Engine::GameObject::Create("AdBannerController")->AddComponent<AdBannerController>();
    auto* showcase = Engine::GameObject::Create("StoreShowcase")->AddComponent<StoreShowcase>();
    // Start reads this flag, so it has to be set before Start runs.
    showcase->m_playOnStart = playVideo;
    return showcase;
}

void StoreShowcase::Start() {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    Engine::Canvas* canvas = UIBuilder::CreateCanvas("StoreShowcase", &transform(), "Default", 0);
    Engine::Button* buy = UIBuilder::CreateButton("Buy", &canvas->transform(),
                                                  RectPlacement::Centered(kBuyPosition, kButtonSize), kButtonColor,
                                                  "Buy 1000 coins", kFontSize, kTextColor);
    Engine::Button* watch = UIBuilder::CreateButton("Watch", &canvas->transform(),
                                                    RectPlacement::Centered(kWatchPosition, kButtonSize), kButtonColor,
                                                    "Watch a video: +50 coins", kFontSize, kTextColor);
    m_status = UIBuilder::CreateText("Status", &canvas->transform(), RectPlacement::Centered(kStatusPosition, kStatusSize),
                                     "", kFontSize, kTextColor);
    // The click handlers hold a Ref instead of a bare this and test it first, so a click that
    // comes after the showcase is gone does nothing.
    Engine::Ref<StoreShowcase> self(this);
    buy->onClick.Add([self] {
        if (self && !self->m_busy) self->StartRoutine(self->BuyCo());
    });
    watch->onClick.Add([self] {
        if (self && !self->m_busy) self->StartRoutine(self->WatchCo());
    });
    if (m_playOnStart) StartRoutine(WatchCo());
}

void StoreShowcase::Update() {
    if (MorvuIAP* iap = MorvuIAP::Instance()) iap->RestoreIAPProduct();
    GameResources* resources = GameResources::Instance();
    const MorvuIAPProduct* product = resources ? resources->m_iapProductCollection.GetProduct(kProductId) : nullptr;
    // The whole text is rebuilt on each update, so a purchase or reward shows up without any
    // change event.
    if (Engine::Text* status = m_status.get())
        status->setText("Coins: " + std::to_string(Coins()) + "\n" + kProductId + ": " +
                        MorvuIapUtility::GetFormatPrice(product));
}

Engine::Routine StoreShowcase::BuyCo() {
    GameResources* resources = GameResources::Instance();
    MorvuIAPProduct* product = resources ? resources->m_iapProductCollection.GetProduct(kProductId) : nullptr;
    // Leaves before m_busy is set; a return placed after that would have to clear it, or both
    // buttons would stay dead.
    if (!product) co_return;
    m_busy = true;
    IapBuyProduct buy;
    co_await buy.BuyProductCo(*product);
    m_busy = false;
}

Engine::Routine StoreShowcase::WatchCo() {
    RewardVideoController* controller = RewardVideoController::Instance();
    // When there is no controller, or it declines to play, the routine ends with no wait and no
    // reward.
    if (!controller || !controller->PlayVideo("main", WatchVideoSource::FreeRewardVideo)) co_return;
    m_busy = true;
    // The controller may be destroyed while the video runs. The lambda then yields false, which
    // ends the wait, and the check below gives no reward.
    Engine::Ref<RewardVideoController> ref(controller);
    auto watching = [ref] { return ref && ref->m_isWatchingVideo(); };
    co_await Engine::WaitWhile(watching);
    // The reward is decided only after watching has ended. The 50 here must match the amount
    // promised on the watch button.
    if (ref && ref->m_shouldReward())
        if (GameItem* coin = GameResources::Instance()->FindItem(GameItemName::Name::Coin)) coin->ChangeGameItemValue(50);
    m_busy = false;
}

}  // namespace Morvu
