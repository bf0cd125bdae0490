/*
 * Builds the three-slot booster bar and supplies the functions panels run on it; the ticks live in
 * the slot views, so nothing is stored here. A panel builds the parts into its template, remaps
 * them in a clone, then binds the slots to its own click handler. `HideCaption` comes before
 * `CaptionCo`, which reveals the caption again and sizes its frame. The routines take their
 * objects as references by value and look them up again after a wait, because a panel can be gone
 * by then.
 */
#include "shell/PreWarBoosterBar.h"

#include "core/PopupTemplate.h"
#include "data/GameItem.h"
#include "data/LanguageManager.h"
#include "data/RewardVideoController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/PreWarBoosterIntro.h"
#include "shell/PreWarBoosterItemView.h"

namespace Morvu {

namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

using PreWarBoosterBar::kCaptionPadding;
using PreWarBoosterBar::kCaptionWidth;
constexpr float kSlotSpacing = 250.0f;
constexpr float kCaptionY = 165.0f;
constexpr float kCaptionHeight = 70.0f;
constexpr int kCaptionFontSize = 42;
constexpr float kHelpSize = 70.0f;
constexpr Engine::Color kCaptionFrameColor{0.85f, 0.74f, 0.55f, 1.0f};
}  // namespace

PreWarBoosterBarParts PreWarBoosterBarParts::Build(Engine::Transform* box, float y) {
    PreWarBoosterBarParts parts;
    parts.bar = UIBuilder::CreateRect("PreWarBoosterBar", box, RectPlacement::Centered({0.0f, y}, {3 * kSlotSpacing, 420.0f}));
    // The slots are centred on the bar: x runs -250, 0, 250 for the three boosters.
    float x = -kSlotSpacing;
    for (GameItemName::Name item : kPreWarBoosterItems) {
        parts.items.emplace_back(PreWarBoosterItemView::Build(&parts.bar->transform(), item, {x, -40.0f}));
        x += kSlotSpacing;
    }
    Engine::Image* frame = UIBuilder::CreateImage("CaptionFrame", &parts.bar->transform(),
                                                  RectPlacement::Centered({0.0f, kCaptionY}, {kCaptionWidth, kCaptionHeight}),
                                                  kCaptionFrameColor);
    // The frame and its texts let taps through; in the caption only the help picture is left to
    // take them.
    frame->setRaycastTarget(false);
    parts.caption = UIBuilder::CreateText("SelectProp", &frame->transform(),
                                          RectPlacement::Centered({}, {kCaptionWidth, kCaptionHeight}), "", kCaptionFontSize,
                                          PopupTemplate::kTextColor);
    parts.caption->setRaycastTarget(false);
    // The centre is just a starting place. `CaptionCo` moves the button beside the frame once the
    // text's width is known.
    Engine::Image* help = UIBuilder::CreateImage("Help", &frame->transform(),
                                                 RectPlacement::Centered({0.0f, 0.0f}, {kHelpSize, kHelpSize}),
                                                 Engine::Color::White());
    help->setSprite(Engine::ArtCatalogue::Shared().Get("ui/button_blue"));
    UIBuilder::CreateText("Mark", &help->transform(), RectPlacement::Fill(), "?", kCaptionFontSize, Engine::Color::White())
        ->setRaycastTarget(false);
    parts.helpButton = help->gameObject()->AddComponent<Engine::Button>();
    return parts;
}

namespace PreWarBoosterBar {

// The result tells what the slot was before the tap. `SetCheck` ignores a slot granted by video or
// running on time, so such a slot yields Unchecked while it in fact stays checked.
SlotClick Click(PreWarBoosterItemView& slot) {
    if (slot.IsChecked()) {
        slot.SetCheck(false);
        return SlotClick::Unchecked;
    }
    const GameItem* item = slot.gameItem();
    // The stock is only read. Ticking a slot takes nothing from the inventory.
    if (item && item->value > 0) {
        slot.SetCheck(true);
        return SlotClick::Checked;
    }
    return SlotClick::WantToBuy;
}

// None covers several cases: an index outside the bar, a slot that is gone, and a tap that just
// changed the tick. Only an unchecked slot without stock names its booster, and its tick stays
// off.
GameItemName::Name ClickSlot(const std::vector<Engine::Ref<PreWarBoosterItemView>>& items, int slot) {
    if (slot < 0 || slot >= static_cast<int>(items.size())) return GameItemName::Name::None;
    PreWarBoosterItemView* view = items[slot].get();
    if (!view || Click(*view) != SlotClick::WantToBuy) return GameItemName::Name::None;
    return view->m_itemName;
}

void BindSlots(const std::vector<Engine::Ref<PreWarBoosterItemView>>& items, const Engine::Component& owner,
               std::function<void(int)> onClick) {
    // `Ref` needs a non-const pointer, hence the cast; the reference serves only to test whether
    // the owner still exists.
    Engine::Ref<Engine::Component> alive(const_cast<Engine::Component*>(&owner));
    for (size_t i = 0; i < items.size(); ++i) {
        PreWarBoosterItemView* slot = items[i].get();
        // A skipped slot still uses up its index, so the number given to `onClick` matches the
        // position in `items`.
        if (!slot || !slot->button.get()) continue;
        slot->button->onClick.Add([alive, onClick, i] {
            if (alive.get()) onClick(static_cast<int>(i));
        });
    }
}

Engine::Routine ShowIntroCo(Engine::Ref<PreWarBoosterIntro> intro, Engine::Ref<Engine::CanvasGroup> background, bool isHard) {
    PreWarBoosterIntro* overlay = intro.get();
    if (!overlay) co_return;
    overlay->Show(background.get(), isHard);
    // The wait also ends when the overlay is destroyed, so the calling routine can't hang on it.
    // Capturing `intro` by reference works because the parameter lives in the coroutine's own
    // frame.
    co_await Engine::WaitWhile([&intro] { return intro.get() && intro->m_isShowing(); });
}

Engine::Routine WatchVideoCo(WatchVideoSource source, bool& started, std::function<void()> afterStart) {
    RewardVideoController* videos = RewardVideoController::Instance();
    // `started` belongs to the caller and has to outlive this write, which comes before the first
    // wait. It is false both without a controller and when the controller declines to play.
    started = videos && videos->PlayVideo("", source);
    if (!started) co_return;
    if (afterStart) {
        co_await Engine::NextFrame();
        afterStart();
    }
    // The controller is fetched anew at each check, so the wait ends if it disappears. A video
    // already over by the time `afterStart` has run ends it at once.
    co_await Engine::WaitWhile([] {
        const RewardVideoController* controller = RewardVideoController::Instance();
        return controller && controller->m_isWatchingVideo();
    });
}

Engine::Image* Art(const char* name, Engine::Transform* parent, Vector2 position, Vector2 size, const std::string& art) {
    Engine::Image* image = UIBuilder::CreateImage(name, parent, RectPlacement::Centered(position, size), Engine::Color::White());
    image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    return image;
}

void HideCaption(const PreWarBoosterBarParts& parts) {
    // Only the text component is switched off, so the caption's object and its frame stay active;
    // the help button's whole object is switched off.
    if (Engine::Text* caption = parts.caption.get()) caption->setEnabled(false);
    if (Engine::Button* help = parts.helpButton.get()) help->gameObject()->SetActive(false);
}

Engine::Routine CaptionCo(Engine::Ref<Engine::Text> caption, Engine::Ref<Engine::Button> helpButton) {
    co_await Engine::NextFrame();
    Engine::Text* text = caption.get();
    // The panel may have closed during the frame's wait, so the text is looked up after it, and
    // once more after the next.
    if (!text) co_return;
    text->setEnabled(true);
    if (auto* rect = text->GetComponent<Engine::RectTransform>()) rect->SetSize({kCaptionWidth, rect->rect().height});
    text->setText(LanguageManager2::Instance().GetTr("SelectProp"));
    co_await Engine::NextFrame();
    if ((text = caption.get()) == nullptr) co_return;
    // The frame gets the text's width plus padding: a text 400 wide gives a frame of 500. The help
    // button's centre then goes to 250 + 49 = 299, which leaves 14 units between the frame's edge
    // and the button's.
    const float textWidth = text->GetPreferredSize(0.0f).x;
    Engine::Transform* parent = text->transform().parent();
    if (auto* frame = parent ? parent->gameObject()->GetComponent<Engine::RectTransform>() : nullptr) {
        const float width = textWidth + kCaptionPadding;
        frame->setSizeDelta({width, frame->sizeDelta().y});
        if (Engine::Button* help = helpButton.get())
            if (auto* helpRect = help->GetComponent<Engine::RectTransform>()) helpRect->setAnchoredPosition({width / 2 + kHelpSize * 0.7f, 0.0f});
    }
    if (Engine::Button* help = helpButton.get()) {
        help->gameObject()->SetActive(true);
        // The template's scale is read before it is zeroed, since it is the target the pop-in
        // grows back to.
        const Engine::Vector3 scale = help->transform().localScale();
        help->transform().setLocalScale({0.0f, 0.0f, 0.0f});
        Engine::Tweens::Scale(help->transform(), scale, kHelpPopSeconds);
    }
}

// `IsChecked` is also true for slots granted by video or running on time. With slot 0 ticked by
// hand and slot 1 by video, `preWarChecked` is {true, true, false}, `checkedGameItems` holds both
// boosters and `permanentCheckedGameItems` only the second. A slot that is gone leaves its entries
// false.
PreWarBoosterSave CreateSave(const std::vector<Engine::Ref<PreWarBoosterItemView>>& items, GameItemName::Name wantToBuy) {
    PreWarBoosterSave save;
    for (size_t i = 0; i < items.size() && i < save.preWarChecked.size(); ++i) {
        const PreWarBoosterItemView* slot = items[i].get();
        if (!slot) continue;
        save.preWarChecked[i] = slot->IsChecked();
        save.preWarPermanentChecked[i] = slot->isPermanentChecked;
        if (!slot->IsChecked()) continue;
        save.checkedGameItems.push_back(slot->m_itemName);
        if (slot->isPermanentChecked) save.permanentCheckedGameItems.push_back(slot->m_itemName);
    }
    save.preWarBoostWantToBuy = wantToBuy;
    if (wantToBuy != GameItemName::Name::None) {
        // The index stays 0 when nothing is wanted or no slot matches, so it has a meaning only
        // together with a `preWarBoostWantToBuy` other than None.
        for (size_t i = 0; i < items.size(); ++i) {
            const PreWarBoosterItemView* slot = items[i].get();
            if (slot && slot->m_itemName == wantToBuy) {
                save.preWarBoostWantToBuyIndex = static_cast<int>(i);
                break;
            }
        }
    }
    return save;
}

// Swaps each reference for its counterpart in the clone. Without this the panel's copy would go on
// working with the template's bar.
void Remap(PreWarBoosterBarParts& parts, const Engine::CloneMap& map) {
    parts.bar = map.Remap(parts.bar);
    for (auto& item : parts.items) item = map.Remap(item);
    parts.caption = map.Remap(parts.caption);
    parts.helpButton = map.Remap(parts.helpButton);
}

}  // namespace PreWarBoosterBar

}  // namespace Morvu
