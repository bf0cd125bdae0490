#pragma once
// What the level start panel and the lose panel share of their pre-level booster bar: its template, the
// caption sequence, the slot click rule and the snapshot of the ticks.
#include <array>
#include <vector>

#include "data/GameItemName.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

class PreWarBoosterIntro;
class PreWarBoosterItemView;

/// The bar's boosters, in bar order.
inline constexpr std::array<GameItemName::Name, 3> kPreWarBoosterItems = {
    GameItemName::Name::AddBubble, GameItemName::Name::SuperShooter, GameItemName::Name::FireElf};

/// The snapshot of a booster bar that the panel's opener keeps between two showings.
struct PreWarBoosterSave {
    std::array<bool, 3> preWarChecked{};
    std::array<bool, 3> preWarPermanentChecked{};
    /// None when the player asked to buy nothing.
    GameItemName::Name preWarBoostWantToBuy = GameItemName::Name::None;
    int preWarBoostWantToBuyIndex = 0;
    std::vector<GameItemName::Name> checkedGameItems;
    std::vector<GameItemName::Name> permanentCheckedGameItems;
};

/// The bar as a panel template holds it.
struct PreWarBoosterBarParts {
    Engine::RectTransform* bar = nullptr;
    std::vector<Engine::Ref<PreWarBoosterItemView>> items;
    Engine::Ref<Engine::Text> caption;
    Engine::Ref<Engine::Button> helpButton;

    /// The three slots with the caption and help button above them, centred at `y` in `box`.
    static PreWarBoosterBarParts Build(Engine::Transform* box, float y);
};

namespace PreWarBoosterBar {
/// Seconds of the help button's pop-in once the caption is laid out.
inline constexpr float kHelpPopSeconds = 0.25f;
inline constexpr float kCaptionWidth = 800.0f;
inline constexpr float kCaptionPadding = 100.0f;

enum class SlotClick { Unchecked, Checked, WantToBuy };

/// Unchecks a checked slot, checks an unchecked one with stock, or tells that the player wants to buy it.
SlotClick Click(PreWarBoosterItemView& slot);
/// Hides the caption and the help button until the caption sequence shows them.
void HideCaption(const PreWarBoosterBarParts& parts);
/// Waits a frame, shows the caption at its full width with the term "SelectProp", waits a frame, shows
/// the help button and fits the caption's frame to the text.
Engine::Routine CaptionCo(Engine::Ref<Engine::Text> caption, Engine::Ref<Engine::Button> helpButton);
/// The snapshot of the slots' ticks and video grants, with the booster the player asked to buy.
PreWarBoosterSave CreateSave(const std::vector<Engine::Ref<PreWarBoosterItemView>>& items,
                             GameItemName::Name wantToBuy);
void Remap(PreWarBoosterBarParts& parts, const Engine::CloneMap& map);
}  // namespace PreWarBoosterBar

}  // namespace Morvu
