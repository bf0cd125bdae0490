#pragma once
// What the level start panel and the lose panel share of their pre-level booster bar: its template, the
// caption sequence, the slot click rule and the snapshot of the ticks.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/GameItemName.h"
#include "data/WatchVideoSource.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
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
/// The click on slot `slot` of a bar: the booster the player wants to buy, or None.
GameItemName::Name ClickSlot(const std::vector<Engine::Ref<PreWarBoosterItemView>>& items, int slot);
/// Calls `onClick` with the slot's index whenever a slot's button is clicked while `owner` lives.
void BindSlots(const std::vector<Engine::Ref<PreWarBoosterItemView>>& items, const Engine::Component& owner,
               std::function<void(int)> onClick);
/// Shows the help overlay over the panel whose backdrop is `background` and waits until it has closed.
Engine::Routine ShowIntroCo(Engine::Ref<PreWarBoosterIntro> intro, Engine::Ref<Engine::CanvasGroup> background, bool isHard);
/// Plays a rewarded video of the default page for `source` and waits while it plays; `started` tells
/// whether one started. When given, `afterStart` runs a frame after the start. The controller's reward
/// flag then holds the outcome.
Engine::Routine WatchVideoCo(WatchVideoSource source, bool& started, std::function<void()> afterStart = nullptr);
/// A picture of the art catalogue's `art` at `position` with `size`, under `parent`.
Engine::Image* Art(const char* name, Engine::Transform* parent, Engine::Vector2 position, Engine::Vector2 size,
                   const std::string& art);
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
