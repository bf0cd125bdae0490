/*
 * Shows one booster slot and keeps most of its state in which child objects are active: the tick,
 * the timer or the stock badge. A slot counts as checked through its tick, a video grant or a
 * running timer, and the last two can't be unticked by hand. Stock and remaining time are read
 * from the player's inventory whenever needed, never stored. `UpdateBoosterItemView` lays the slot
 * out for its lock state, and `Update` then keeps the countdown current and restores the normal
 * look when it runs out.
 */
#include "shell/PreWarBoosterItemView.h"

#include <cstdio>

#include "data/GameItem.h"
#include "data/Inventory.h"
#include "data/Player.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {

namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

constexpr float kIconSize = 150.0f;
constexpr Vector2 kBadgePosition{62.0f, -62.0f};
constexpr float kBadgeSize = 78.0f;
constexpr int kBadgeFontSize = 40;
// The tick shares the badge's place, because `SetCheck` shows one or the other.
constexpr Vector2 kTickPosition{62.0f, -62.0f};
constexpr float kTickSize = 86.0f;
constexpr float kLockSize = 110.0f;
constexpr Vector2 kTimerPosition{0.0f, -72.0f};
constexpr Vector2 kTimerSize{190.0f, 56.0f};
constexpr int kTimerFontSize = 36;
constexpr Engine::Color kTimerColor{0.15f, 0.35f, 0.75f, 0.9f};
/// The tick of a slot granted by video: the play sign on a tinted tick.
constexpr Engine::Color kVideoTickColor{0.45f, 0.85f, 1.0f, 1.0f};

Engine::Image* Art(const char* name, Engine::Transform* parent, Vector2 position, Vector2 size, const std::string& art,
                   Engine::Color color = Engine::Color::White()) {
    Engine::Image* image = UIBuilder::CreateImage(name, parent, RectPlacement::Centered(position, size), color);
    image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    // Pictures inside the slot let taps through to the frame, which carries the button.
    image->setRaycastTarget(false);
    return image;
}
}  // namespace

// Null without a player, an inventory or, as callers assume, an entry for the booster; they then
// treat the slot as having no stock and no time.
GameItem* PreWarBoosterItemView::gameItem() const {
    const Player* player = Player::Instance();
    return player && player->m_inventory ? player->m_inventory->GetItem(m_itemName) : nullptr;
}

void PreWarBoosterItemView::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.get()) o->SetActive(shown);
}

bool PreWarBoosterItemView::IsShown(const Engine::Ref<Engine::GameObject>& object) {
    const Engine::GameObject* o = object.get();
    // Asks for the object's own switch, not its parents'. A timer left on therefore still counts
    // while the icon state around it is hidden.
    return o && o->activeSelf();
}

bool PreWarBoosterItemView::IsTickShown() const {
    const Engine::Image* tick = checkedImage.get();
    return tick && tick->gameObject()->activeSelf();
}

void PreWarBoosterItemView::SetTickShown(bool shown) {
    if (Engine::Image* tick = checkedImage.get()) tick->gameObject()->SetActive(shown);
}

// A new slot begins unticked and without a timer, whatever the template was left showing.
void PreWarBoosterItemView::Awake() {
    SetTickShown(false);
    SetShown(m_timerObject, false);
}

bool PreWarBoosterItemView::IsChecked() const { return IsTickShown() || isPermanentChecked || IsShown(m_timerObject); }

void PreWarBoosterItemView::SetCheck(bool isChecked) {
    // A video grant or a running timer fixes the slot as checked, so requests to change it are
    // dropped. Otherwise exactly one of badge and tick is left on.
    if (isPermanentChecked || IsShown(m_timerObject)) return;
    SetShown(m_stockObject, !isChecked);
    SetTickShown(isChecked);
}

void PreWarBoosterItemView::SetPermanentChecked() {
    // Set first and kept apart from the tick, so the slot stays checked even when a running timer
    // later hides the tick.
    isPermanentChecked = true;
    if (Engine::Image* tick = checkedImage.get()) {
        // Without a sprite for the grant the tick keeps its picture and only the tint marks it.
        if (permanentCheckedSprite) tick->setSprite(permanentCheckedSprite);
        tick->setColor(kVideoTickColor);
    }
    // The objects are switched directly because `SetCheck` returns early now that the grant is
    // set.
    SetTickShown(true);
    SetShown(m_stockObject, false);
    SetShown(m_timerObject, false);
}

void PreWarBoosterItemView::UpdateBoosterItemView(bool isUnlock) {
    SetShown(m_iconStateObject, isUnlock);
    SetShown(m_lockedStateObject, !isUnlock);
    if (Engine::Button* b = button.get()) b->setInteractable(isUnlock);
    // A locked slot keeps its tick, badge and timer as they were; they are just hidden with the
    // icon state around them.
    if (!isUnlock) return;
    UpdateStockCount();
    const GameItem* item = gameItem();
    const bool onTime = item && item->time > 0.0f;
    // The timer has to be switched before the check is handled, since both `IsChecked` and
    // `SetCheck` look at it. A timer that is still on would make the slot count as checked and
    // block the change.
    SetShown(m_timerObject, onTime);
    if (!onTime) {
        // This isn't idle: it brings the badge back in line with the tick. After a timer has run
        // out both are hidden, so the slot reads as unchecked and the badge returns.
        SetCheck(IsChecked());
    } else {
        // While time runs the timer alone marks the slot as checked, so tick and badge both give
        // way to it.
        SetTickShown(false);
        SetShown(m_stockObject, false);
    }
}

// Chooses what the badge holds: a stock of 3 shows "3", while none shows the plus sign. Whether
// the badge itself is visible is left to the check state.
void PreWarBoosterItemView::UpdateStockCount() {
    const GameItem* item = gameItem();
    const int count = item ? item->value : 0;
    if (Engine::Text* label = stockLabel.get()) {
        label->setText(std::to_string(count));
        label->gameObject()->SetActive(count > 0);
    }
    SetShown(m_plusSignObject, count <= 0);
}

std::string PreWarBoosterItemView::TimeText(float seconds) {
    // Fractions are cut off and anything not above zero becomes 0. For 3725.9 seconds the total is
    // 3725, giving 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05". Below an hour the hours
    // are left out, so 59.9 gives "00:59".
    const int total = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    const int hours = total / 3600;
    const int minutes = total / 60 % 60;
    const int secs = total % 60;
    char text[32];
    if (hours == 0)
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
    return text;
}

void PreWarBoosterItemView::Update() {
    const GameItem* item = gameItem();
    if (!item) return;
    // Only the text is refreshed here. Time that has just been granted doesn't bring up the timer
    // until `UpdateBoosterItemView` runs.
    if (item->time > 0.0f) {
        if (Engine::Text* label = m_timeLabel.get()) label->setText(TimeText(item->time));
    } else if (IsShown(m_timerObject)) {
        // The time is used up but the timer still shows, so the slot is laid out again with its
        // present lock state. In an unlocked slot that hides the timer, and this branch isn't
        // taken again.
        UpdateBoosterItemView(IsShown(m_iconStateObject));
    }
}

// Everything that sits in the slot's hierarchy is remapped. The booster's name and the grant's
// sprite aren't part of it and need no remapping.
void PreWarBoosterItemView::OnCloned(const Engine::CloneMap& map) {
    m_lockedStateObject = map.Remap(m_lockedStateObject);
    m_iconStateObject = map.Remap(m_iconStateObject);
    m_stockObject = map.Remap(m_stockObject);
    stockLabel = map.Remap(stockLabel);
    checkedImage = map.Remap(checkedImage);
    button = map.Remap(button);
    m_plusSignObject = map.Remap(m_plusSignObject);
    m_icon = map.Remap(m_icon);
    m_timerObject = map.Remap(m_timerObject);
    m_timeLabel = map.Remap(m_timeLabel);
}

std::string PreWarBoosterItemView::IconArt(GameItemName::Name item) {
    switch (item) {
    case GameItemName::Name::AddBubble: return "booster/AddBubble";
    case GameItemName::Name::SuperShooter: return "booster/SuperShooter";
    case GameItemName::Name::FireElf: return "booster/FireElf";
    // A booster without its own picture falls back to the empty slot's art.
    default: return "booster/slot";
    }
}

PreWarBoosterItemView* PreWarBoosterItemView::Build(Engine::Transform* parent, GameItemName::Name item,
                                                   Vector2 position) {
    Engine::Image* frame = UIBuilder::CreateImage("Slot" + std::to_string(static_cast<int>(item)), parent,
                                                  RectPlacement::Centered(position, {kSlotSize, kSlotSize}),
                                                  Engine::Color::White());
    frame->setSprite(Engine::ArtCatalogue::Shared().Get("booster/slot"));
    auto* view = frame->gameObject()->AddComponent<PreWarBoosterItemView>();
    view->m_itemName = item;
    view->button = frame->gameObject()->AddComponent<Engine::Button>();
    Engine::Transform* root = &frame->transform();

    // Two sibling groups fill the slot, this one for the unlocked look and one for the lock, so
    // switching between them takes just two calls.
    Engine::RectTransform* iconState = UIBuilder::CreateRect("IconState", root, RectPlacement::Fill());
    view->m_iconStateObject = iconState->gameObject();
    view->m_icon = Art("Icon", &iconState->transform(), {}, {kIconSize, kIconSize}, IconArt(item));
    Engine::Image* badge = Art("Stock", &iconState->transform(), kBadgePosition, {kBadgeSize, kBadgeSize}, "booster/count");
    view->m_stockObject = badge->gameObject();
    // The count and the plus sign lie on top of each other in the badge until `UpdateStockCount`
    // picks one.
    view->stockLabel = UIBuilder::CreateText("Count", &badge->transform(), RectPlacement::Fill(), "0", kBadgeFontSize,
                                             Engine::Color::White());
    view->stockLabel->setRaycastTarget(false);
    view->m_plusSignObject = Art("Plus", &badge->transform(), {}, {kBadgeSize * 0.7f, kBadgeSize * 0.7f}, "icon/plus")
                                 ->gameObject();
    view->checkedImage = Art("Tick", &iconState->transform(), kTickPosition, {kTickSize, kTickSize}, "icon/check");
    view->permanentCheckedSprite = Engine::ArtCatalogue::Shared().Get("icon/play");
    Engine::Image* timer = Art("Timer", &iconState->transform(), kTimerPosition, kTimerSize, "ui/button_blue", kTimerColor);
    view->m_timerObject = timer->gameObject();
    view->m_timeLabel = UIBuilder::CreateText("Time", &timer->transform(), RectPlacement::Fill(), "", kTimerFontSize,
                                              Engine::Color::White());
    view->m_timeLabel->setRaycastTarget(false);

    Engine::RectTransform* lockedState = UIBuilder::CreateRect("LockedState", root, RectPlacement::Fill());
    view->m_lockedStateObject = lockedState->gameObject();
    Art("Lock", &lockedState->transform(), {}, {kLockSize, kLockSize}, "icon/lock");
    // Leaves the template with its icon and badge only; the lock appears when
    // `UpdateBoosterItemView` is told that the slot is locked.
    view->checkedImage->gameObject()->SetActive(false);
    timer->gameObject()->SetActive(false);
    lockedState->gameObject()->SetActive(false);
    return view;
}

}  // namespace Morvu
