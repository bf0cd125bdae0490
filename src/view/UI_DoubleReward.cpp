/*
 * Builds the popup's template in code, fills its rows from a list of rewards and records which of
 * two buttons was pressed. BuildTemplate makes the rows and buttons, OnCloned points a copy at its
 * own parts, Start connects the clicks, and Show fills and activates the popup. Both buttons end
 * in Answer, which keeps the first code and schedules the removal; giving the reward is left to
 * whoever reads that code.
 */
#include "view/UI_DoubleReward.h"

#include <string>

#include "core/PopupTemplate.h"
#include "data/GameItem.h"
#include "data/GameItemView.h"
#include "data/LocalizedText.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "view/WinRewardEffect.h"

namespace Morvu {
namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

constexpr Vector2 kBoxSize{760.0f, 620.0f};
constexpr Vector2 kTitlePosition{0.0f, 230.0f};
constexpr Vector2 kTitleSize{700.0f, 90.0f};
constexpr int kTitleFontSize = 52;
constexpr float kRowY = 50.0f;
// The row holders are 220 wide, so this spacing leaves a gap of 20 between the two.
constexpr float kRowSpacing = 240.0f;
constexpr Vector2 kIconSize{130.0f, 130.0f};
constexpr Vector2 kCountSize{200.0f, 70.0f};
constexpr int kCountFontSize = 46;
constexpr Vector2 kDoublePosition{0.0f, -130.0f};
constexpr Vector2 kDoubleSize{420.0f, 130.0f};
constexpr Vector2 kClaimPosition{0.0f, -250.0f};
constexpr Vector2 kClaimSize{320.0f, 80.0f};
constexpr int kButtonFontSize = 48;
constexpr int kClaimFontSize = 38;
constexpr int kRowCount = 2;

// The term serves as both the first text and the key for localization. With a null `art` the
// button keeps the image it was created with.
Engine::Button* ArtButton(const std::string& name, Engine::Transform* parent, Vector2 at, Vector2 size, const char* art,
                          const std::string& term, int fontSize, Engine::Color textColor) {
    Engine::Button* button = UIBuilder::CreateButton(name, parent, RectPlacement::Centered(at, size), Engine::Color::White(), term,
                                                     fontSize, textColor);
    if (art != nullptr)
        if (auto* image = button->GetComponent<Engine::Image>()) image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    return Localize(button, term);
}
}  // namespace

void UI_DoubleReward::Start() {
    // The handlers hold a reference they check at each click, not a bare `this`, so a click that
    // comes after the popup is gone does nothing.
    Engine::Ref<UI_DoubleReward> self(this);
    if (Engine::Button* button = m_doubleButton.get())
        button->onClick.Add([self] {
            if (UI_DoubleReward* popup = self.get()) popup->OnDoubleClick();
        });
    if (Engine::Button* button = m_claimButton.get())
        button->onClick.Add([self] {
            if (UI_DoubleReward* popup = self.get()) popup->OnClaimClick();
        });
}

void UI_DoubleReward::OnCloned(const Engine::CloneMap& map) {
    m_canvas = map.Remap(m_canvas);
    // Without this step a copy's Show would fill the rows of the template it was made from.
    for (auto& view : m_itemViews) view = map.Remap(view);
    m_doubleButton = map.Remap(m_doubleButton);
    m_claimButton = map.Remap(m_claimButton);
}

void UI_DoubleReward::Show(const std::vector<GameItemValue>& items) {
    // Clearing the last answer lets Answer accept a new one.
    m_completionCode = CompletionCode::None;
    // The loop runs over the rows, not the items: with the template's two rows a third item is not
    // shown, and a row whose item is null is hidden like a row without one.
    for (size_t row = 0; row < m_itemViews.size(); ++row) {
        GameItemView* view = m_itemViews[row].get();
        if (view == nullptr) continue;
        const bool shown = row < items.size() && items[row].item != nullptr;
        view->gameObject()->SetActive(shown);
        if (!shown) continue;
        view->m_itemName = items[row].item->itemName;
        if (Engine::Image* icon = view->m_icon.get())
            icon->setSprite(Engine::ArtCatalogue::Shared().Get(BubbleGameNS::WinPanelNS::WinRewardEffect::IconArtOf(view->m_itemName)));
        if (Engine::Text* count = view->m_countLabel.get()) count->setText("x" + std::to_string(items[row].value));
    }
    gameObject()->SetActive(true);
}

void UI_DoubleReward::Answer(CompletionCode code) {
    // The popup stays for a moment after the answer, so a second click in that time must neither
    // change the code nor schedule another removal.
    if (m_completionCode != CompletionCode::None) return;
    m_completionCode = code;
    Engine::Destroy(gameObject(), kRemoveDelaySeconds);
}

// The rows are created in the order in which Show matches them to its items. The template's texts
// and icons are placeholders until then: the count label starts empty and the icon has no picture.
UI_DoubleReward* UI_DoubleReward::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("UI_DoubleReward", parent, kBoxSize);
    auto* popup = frame.root->AddComponent<UI_DoubleReward>();
    popup->m_canvas = frame.canvas;
    if (auto* box = frame.box->gameObject()->GetComponent<Engine::Image>()) {
        box->setSprite(Engine::ArtCatalogue::Shared().Get("ui/panel_small"));
        box->setColor(Engine::Color::White());
    }
    Localize(UIBuilder::CreateText("Title", frame.box, RectPlacement::Centered(kTitlePosition, kTitleSize), "Double your reward?",
                                   kTitleFontSize, PopupTemplate::kTextColor),
             "Double your reward?");
    for (int row = 0; row < kRowCount; ++row) {
        // Centers the rows around the middle of the box: row 0 lands at (0 - 0.5) * 240 = -120 and
        // row 1 at +120.
        const float x = (static_cast<float>(row) - 0.5f * (kRowCount - 1)) * kRowSpacing;
        Engine::RectTransform* holder =
            UIBuilder::CreateRect("Item" + std::to_string(row), frame.box, RectPlacement::Centered({x, kRowY}, {220.0f, 220.0f}));
        auto* view = holder->gameObject()->AddComponent<GameItemView>();
        view->m_icon = UIBuilder::CreateImage("Icon", &holder->transform(), RectPlacement::Centered({0.0f, 30.0f}, kIconSize),
                                              Engine::Color::White());
        view->m_countLabel = UIBuilder::CreateText("Count", &holder->transform(), RectPlacement::Centered({0.0f, -75.0f}, kCountSize),
                                                   "", kCountFontSize, PopupTemplate::kTextColor);
        popup->m_itemViews.emplace_back(view);
    }
    popup->m_doubleButton = ArtButton("Double", frame.box, kDoublePosition, kDoubleSize, "ui/button_green", "Double",
                                      kButtonFontSize, PopupTemplate::kButtonTextColor);
    popup->m_claimButton = ArtButton("Claim", frame.box, kClaimPosition, kClaimSize, nullptr, "No, thanks", kClaimFontSize,
                                     PopupTemplate::kTextColor);
    // Alpha 0 hides the button's own image, so the refusal reads as plain text below the green
    // button.
    if (auto* image = popup->m_claimButton->GetComponent<Engine::Image>()) image->setColor({0, 0, 0, 0});
    return popup;
}

}  // namespace Morvu
