// The booster bar as the game scene builds it: one button per booster item, side by side, and the combo
// number.
#include <string>

#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BoosterManager.h"

namespace Morvu::BubbleGameNS {

namespace {
using Engine::Color;
using Engine::Image;
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

// In reference pixels of the display (1080 wide).
constexpr float kButtonSize = 150.0f;
// Leaves a margin of 19 pixels on each side of the 150 pixel slot.
constexpr float kIconSize = 112.0f;
constexpr float kLockSize = 72.0f;
constexpr Vector2 kBadgeSize{76.0f, 56.0f};
// Offset from the button's centre. With the badge size it reaches 86 pixels sideways and 80
// vertically, so it overhangs the button's half size of 75 by 11 and 5.
constexpr Vector2 kBadgePlace{48.0f, -52.0f};
constexpr int kCountFontSize = 34;
constexpr int kUnlimitedFontSize = 56;
/// The buttons stand in pairs left and right of the middle, which the cancel-booster button takes.
constexpr float kButtonPlaces[] = {-420.0f, -240.0f, 240.0f, 420.0f};
// Step for each button after the fixed places, counted on from the last of them.
constexpr float kExtraButtonGap = 180.0f;
constexpr float kBarHeight = 200.0f;
constexpr Color kChargeColor{1.0f, 0.82f, 0.25f, 0.55f};
constexpr Color kGlowColor{1.0f, 0.86f, 0.3f, 0.9f};
constexpr Color kLabelColor{1.0f, 1.0f, 1.0f, 1.0f};
// Tints the same art as the filled badge, so an empty stock needs no picture of its own.
constexpr Color kEmptyBadgeColor{0.55f, 0.55f, 0.6f, 1.0f};
constexpr int kComboFontSize = 72;
constexpr Vector2 kComboSize{420.0f, 110.0f};
constexpr Color kComboColor{1.0f, 0.9f, 0.35f, 1.0f};
/// The combo number is drawn for combos 2 up to this one.
constexpr int kMaxShownCombo = 30;

// Places the picture by its centre, relative to the middle of the parent; art is a key into the
// shared catalogue.
Image* SpriteImage(const std::string& name, Engine::Transform* parent, Vector2 place, Vector2 size, const char* art,
                   Color color = {1, 1, 1, 1}) {
    Image* image = UIBuilder::CreateImage(name, parent, RectPlacement::Centered(place, size), color);
    image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    return image;
}

// Builds one button with the slot picture as its root and the other parts as children. The order
// of creation is the drawing order, so moving a block changes what covers what. The view only gets
// pointers to the parts; the returned booster ties the item to that view.
InventoryBooster* CreateButton(Engine::Transform* bar, GameItemName::Name item, float x) {
    const std::string name(GameItemName::ToString(item));
    Image* slot = SpriteImage("Booster" + name, bar, {x, 0.0f}, {kButtonSize, kButtonSize}, "booster/slot");
    Engine::GameObject* root = slot->gameObject();
    auto* view = root->AddComponent<BoosterButtonView>();
    view->m_transform = root->GetComponent<Engine::RectTransform>();
    view->m_button = root->AddComponent<Engine::Button>();

    Image* glow = SpriteImage("EnergyFull", &root->transform(), {}, {kButtonSize * BoosterButtonView::kGlowShare,
                                                                      kButtonSize * BoosterButtonView::kGlowShare},
                              "effect/spark", kGlowColor);
    // First among the children, the glow lies over the slot but under the icon, charge and lock.
    glow->transform().SetSiblingIndex(0);
    view->m_energyFullParticleSystem = glow->gameObject();
    glow->gameObject()->SetActive(false);

    // The catalogue key comes from the item's name, so a new item needs art under "booster/" with
    // exactly that name. The temporary string lives until the call is over.
    view->m_itemImage = SpriteImage("Icon", &root->transform(), {}, {kIconSize, kIconSize}, ("booster/" + name).c_str());
    view->m_dropTargetTransform = &view->m_itemImage->transform();
    Image* charge = UIBuilder::CreateImage("Charge", &root->transform(),
                                           RectPlacement::Centered({}, {kButtonSize, kButtonSize}), kChargeColor);
    // Filling the slot's own art keeps the charge within the slot's outline; at amount 0 nothing
    // of it shows yet.
    charge->setSprite(Engine::ArtCatalogue::Shared().Get("booster/slot"));
    charge->setType(Image::Type::Filled);
    charge->setFillMethod(Image::FillMethod::Vertical);
    charge->setFillAmount(0.0f);
    view->m_progressImage = charge;
    view->m_lockedImage = SpriteImage("Lock", &root->transform(), {}, {kLockSize, kLockSize}, "icon/lock");

    // Groups both badges and the count under one object, so that hiding it hides the three
    // together.
    Engine::RectTransform* info = UIBuilder::CreateRect("Stock", &root->transform(), RectPlacement::Centered(kBadgePlace, kBadgeSize));
    view->m_inventoryInfoObject = info->gameObject();
    view->m_normalStockObject = SpriteImage("InStock", &info->transform(), {}, kBadgeSize, "booster/count")->gameObject();
    view->m_emptyStockObject =
        SpriteImage("OutOfStock", &info->transform(), {}, kBadgeSize, "booster/count", kEmptyBadgeColor)->gameObject();
    // Created after both badges, so the number stays readable on either of them.
    view->m_invetoryCountLabel = UIBuilder::CreateText("Count", &info->transform(), RectPlacement::Centered({}, kBadgeSize), "0",
                                                       kCountFontSize, kLabelColor);
    // Hangs on the root and not on "Stock", so it can show at the badge's place while the stock
    // group is hidden.
    view->m_unlimitedObject = UIBuilder::CreateText("Unlimited", &root->transform(), RectPlacement::Centered(kBadgePlace, kBadgeSize),
                                                    "\u221E", kUnlimitedFontSize, kLabelColor)
                                  ->gameObject();
    view->m_unlimitedObject->SetActive(false);

    // Added last, when the view it points to has all its parts.
    auto* booster = root->AddComponent<InventoryBooster>();
    booster->m_itemName = item;
    booster->m_boosterView = view;
    return booster;
}
}  // namespace

// Builds the bar under parent and returns its manager. The boosters keep the order of items, which
// also decides their places; an empty list gives a bar without buttons. With a null comboParent no
// combo label is made and m_comboView is not set here.
BoosterManager* BoosterManager::Create(Engine::Transform* parent, const std::vector<GameItemName::Name>& items,
                                       Engine::Transform* comboParent) {
    // The anchors span the parent's full width at its lower edge. A width delta of 0 therefore
    // means as wide as the parent, and the pivot lets the bar grow upwards from that edge.
    RectPlacement place;
    place.anchorMin = {0.0f, 0.0f};
    place.anchorMax = {1.0f, 0.0f};
    place.pivot = {0.5f, 0.0f};
    place.sizeDelta = {0.0f, kBarHeight};
    Engine::RectTransform* barRect = UIBuilder::CreateRect("BoosterBar", parent, place);
    Engine::GameObject* bar = barRect->gameObject();
    auto* manager = bar->AddComponent<BoosterManager>();
    manager->m_boosterBarObject = bar;
    // The row has no width of its own: the buttons are placed from its centre, so their x values
    // count from the middle of the bar.
    Engine::RectTransform* row = UIBuilder::CreateRect("Buttons", &bar->transform(),
                                                       RectPlacement::Centered({0.0f, 0.0f}, {0.0f, kBarHeight}));
    constexpr size_t kPlaces = sizeof(kButtonPlaces) / sizeof(kButtonPlaces[0]);
    for (size_t i = 0; i < items.size(); ++i) {
        // With four fixed places, index 3 stands at 420, index 4 at 420 + 180 * 1 = 600 and index
        // 5 at 780. The unsigned subtraction is reached only from index 4 on, so it cannot wrap.
        const float x = i < kPlaces ? kButtonPlaces[i] : kButtonPlaces[kPlaces - 1] + kExtraButtonGap * static_cast<float>(i - kPlaces + 1);
        manager->m_boosters.push_back(CreateButton(&row->transform(), items[i], x));
    }
    if (comboParent != nullptr) {
        Engine::Text* label = UIBuilder::CreateText("ComboView", comboParent, RectPlacement::Centered({0.0f, 0.0f}, kComboSize), "",
                                                    kComboFontSize, kComboColor);
        auto* combo = label->gameObject()->AddComponent<ComboView>();
        combo->m_comboValueLabel = label;
        // The texts are built once, up front. Index 0 holds "Combo x2" and index 28 "Combo x30",
        // so a combo's text sits at its number minus 2.
        for (int n = 2; n <= kMaxShownCombo; ++n) combo->m_comboCountTexts.push_back("Combo x" + std::to_string(n));
        // Hidden from the start, since its text is still empty.
        label->gameObject()->SetActive(false);
        manager->m_comboView = combo;
    }
    return manager;
}

}  // namespace Morvu::BubbleGameNS
