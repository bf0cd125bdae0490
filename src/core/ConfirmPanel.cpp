/*
 * Builds the yes/no popup and records which button was pressed. BuildTemplate makes the widgets,
 * OnCloned points a copy at its own widgets, and Start binds the buttons. A click only sets
 * m_completionCode; nothing here closes the panel, so whoever opened it reads the answer from that
 * field.
 */
#include "core/ConfirmPanel.h"

#include "core/PopupTemplate.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {
constexpr Engine::Vector2 kBoxSize{860.0f, 620.0f};
constexpr Engine::Vector2 kContentPosition{0.0f, 90.0f};
constexpr Engine::Vector2 kContentSize{760.0f, 300.0f};
constexpr int kContentFontSize = 50;
constexpr Engine::Vector2 kButtonSize{320.0f, 130.0f};
constexpr float kButtonY = -170.0f;
// Distance of each button's centre from the middle of the box. With a width of 320 a button spans
// 30 to 350 on its side, which leaves a gap of 60 between the two and 80 to the box edge at 430.
constexpr float kButtonX = 190.0f;
constexpr int kButtonFontSize = 56;
constexpr Engine::Color kYesColor{0.36f, 0.70f, 0.30f, 1.0f};
constexpr Engine::Color kNoColor{0.85f, 0.33f, 0.28f, 1.0f};
}  // namespace

void ConfirmPanel::Start() {
    UIPanel::Start();
    BindButton(m_buttonNo.get(), &ConfirmPanel::OnNoClick);
    BindButton(m_buttonYes.get(), &ConfirmPanel::OnYesClick);
}

void ConfirmPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    // Without the remapping a clone would keep referring to the template's widgets, and SetContent
    // and the button bindings would act on those.
    m_buttonYes = map.Remap(m_buttonYes);
    m_buttonNo = map.Remap(m_buttonNo);
    m_contentText = map.Remap(m_contentText);
}

void ConfirmPanel::SetContent(const std::string& text) {
    if (Engine::Text* label = m_contentText.get()) label->setText(text);
}

void ConfirmPanel::OnYesClick() {
    // The first answer stands: a later click on either button changes nothing until
    // ResetCompletionCode sets None again.
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Yes;
}

void ConfirmPanel::OnNoClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::No;
}

ConfirmPanel* ConfirmPanel::BuildTemplate(Engine::Transform* parent) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    PopupTemplate frame = PopupTemplate::Create("ConfirmPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<ConfirmPanel>();
    frame.Attach(panel);
    // The question starts empty; SetContent fills it in later.
    panel->m_contentText =
        UIBuilder::CreateText("Content", frame.box, RectPlacement::Centered(kContentPosition, kContentSize), "",
                              kContentFontSize, PopupTemplate::kTextColor, Engine::TextAnchor::MiddleCenter);
    panel->m_buttonYes =
        UIBuilder::CreateButton("Yes", frame.box, RectPlacement::Centered({-kButtonX, kButtonY}, kButtonSize),
                                kYesColor, "Yes", kButtonFontSize, PopupTemplate::kButtonTextColor);
    panel->m_buttonNo =
        UIBuilder::CreateButton("No", frame.box, RectPlacement::Centered({kButtonX, kButtonY}, kButtonSize),
                                kNoColor, "No", kButtonFontSize, PopupTemplate::kButtonTextColor);
    return panel;
}

}  // namespace Morvu
