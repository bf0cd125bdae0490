/*
 * Builds the widgets of a chest introduction popup and hands back pointers to the parts its
 * callers go on using. Create makes the popup frame first, because each later part is parented to
 * the frame's box and placed relative to it. The result carries no panel component yet; AddPanel
 * puts one on the frame's root and gives it the close button made here.
 */
#include "shell/ChestIntroTemplate.h"

#include "data/LocalizedText.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu::LevelMapNS {
namespace {
// Centred at 440 with a height of 135, the ribbon spans 372.5 to 507.5, so it rises 42.5 above the
// box's top edge at 465 and stays clear of the chest, whose top is at 350.
constexpr Engine::Vector2 kTitlePosition{0.0f, 440.0f};
constexpr Engine::Vector2 kTitleSize{700.0f, 135.0f};
constexpr int kTitleFontSize = 58;
// The button spans 275 to 385 across and 340 to 450 upwards, so it overhangs the box's right edge
// at 380 by 5 units.
constexpr Engine::Vector2 kClosePosition{330.0f, 395.0f};
constexpr Engine::Vector2 kCloseSize{110.0f, 110.0f};
constexpr Engine::Vector2 kDescriptionPosition{0.0f, -95.0f};
constexpr Engine::Vector2 kDescriptionSize{640.0f, 210.0f};
constexpr int kDescriptionFontSize = 42;
constexpr Engine::Color kTitleColor{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

Engine::Image* ChestIntroTemplate::Art(const std::string& name, Engine::Transform* parent, const std::string& art,
                                       Engine::Vector2 position, Engine::Vector2 size) {
    Engine::Image* image = Engine::UIBuilder::CreateImage(name, parent, Engine::RectPlacement::Centered(position, size),
                                                          Engine::Color::White());
    image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    image->setRaycastTarget(false);
    return image;
}

ChestIntroTemplate ChestIntroTemplate::Create(const std::string& name, Engine::Transform* parent,
                                              const std::string& titleTerm, const std::string& chestArt,
                                              const std::string& descriptionTerm) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    ChestIntroTemplate t;
    t.frame = PopupTemplate::Create(name, parent, kBoxSize);
    if (auto* box = t.frame.box->gameObject()->GetComponent<Engine::Image>()) {
        box->setSprite(Engine::ArtCatalogue::Shared().Get("ui/panel"));
        box->setColor(Engine::Color::White());
    }
    Art("Ribbon", t.frame.box, "ui/panel_header", kTitlePosition, kTitleSize);
    // The text takes the ribbon's size but sits 8 units further along y, at 448 instead of 440.
    Localize(UIBuilder::CreateText("Title", t.frame.box, RectPlacement::Centered(kTitlePosition + Engine::Vector2{0, 8}, kTitleSize),
                                   titleTerm, kTitleFontSize, kTitleColor),
             titleTerm);
    t.chest = Art("Chest", t.frame.box, chestArt, kChestPosition, kChestSize);
    Localize(UIBuilder::CreateText("Description", t.frame.box, RectPlacement::Centered(kDescriptionPosition, kDescriptionSize),
                                   descriptionTerm, kDescriptionFontSize, PopupTemplate::kTextColor),
             descriptionTerm);
    t.closeButton = UIBuilder::CreateButton("Close", t.frame.box, RectPlacement::Centered(kClosePosition, kCloseSize),
                                            Engine::Color::White(), "", 0, Engine::Color::White());
    if (auto* image = t.closeButton->GetComponent<Engine::Image>()) image->setSprite(Engine::ArtCatalogue::Shared().Get("icon/close"));
    return t;
}

}  // namespace Morvu::LevelMapNS
