/*
 * Shows a popup with a message and reports its dismissal through m_completionCode. BuildTemplate
 * assembles the frame, text and buttons, Start binds the continue button, and both that button and
 * the back key end in OnCloseClick. The handler only records the answer, which then stands until
 * ResetCompletionCode clears it.
 */
#include "core/NoConnectionPanel.h"

#include "core/PopupTemplate.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {
constexpr Engine::Vector2 kBoxSize{860.0f, 560.0f};
constexpr Engine::Vector2 kMessagePosition{0.0f, 70.0f};
constexpr Engine::Vector2 kMessageSize{740.0f, 280.0f};
constexpr int kMessageFontSize = 48;
// The button spans y from -235 to -105 and the message from -70 to 210, so a gap of 35 separates
// them.
constexpr Engine::Vector2 kContinuePosition{0.0f, -170.0f};
constexpr Engine::Vector2 kContinueSize{420.0f, 130.0f};
// Placed by its centre, the button ends flush with the box's corner: 380 + 50 = 860 / 2 and 230 +
// 50 = 560 / 2. A change to kBoxSize needs a matching change here.
constexpr Engine::Vector2 kClosePosition{380.0f, 230.0f};
constexpr Engine::Vector2 kCloseSize{100.0f, 100.0f};
constexpr int kButtonFontSize = 56;
constexpr Engine::Color kContinueColor{0.30f, 0.55f, 0.85f, 1.0f};
constexpr Engine::Color kCloseColor{0.55f, 0.50f, 0.45f, 1.0f};
}  // namespace

void NoConnectionPanel::Start() {
    UIPanel::Start();
    BindButton(m_continueButton.get(), &NoConnectionPanel::OnCloseClick);
}

void NoConnectionPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    // This member belongs to this class, so it is remapped here in addition to the base call;
    // otherwise the clone's Start would bind the button of the panel it was copied from.
    m_continueButton = map.Remap(m_continueButton);
}

void NoConnectionPanel::OnCloseClick() {
    // The first answer stands; another click or back key press before the reset changes nothing.
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
}

void NoConnectionPanel::OnBackKeyClick() { OnCloseClick(); }

NoConnectionPanel* NoConnectionPanel::BuildTemplate(Engine::Transform* parent) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    PopupTemplate frame = PopupTemplate::Create("NoConnectionPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<NoConnectionPanel>();
    frame.Attach(panel);
    UIBuilder::CreateText("Message", frame.box, RectPlacement::Centered(kMessagePosition, kMessageSize),
                          "No connection.\nPlease check your network and try again.", kMessageFontSize,
                          PopupTemplate::kTextColor, Engine::TextAnchor::MiddleCenter);
    // Stored on the panel because Start binds the button through this reference.
    panel->m_continueButton =
        UIBuilder::CreateButton("Continue", frame.box, RectPlacement::Centered(kContinuePosition, kContinueSize),
                                kContinueColor, "Continue", kButtonFontSize, PopupTemplate::kButtonTextColor);
    panel->m_closeButton =
        UIBuilder::CreateButton("Close", frame.box, RectPlacement::Centered(kClosePosition, kCloseSize), kCloseColor,
                                "X", kButtonFontSize, PopupTemplate::kButtonTextColor);
    return panel;
}

}  // namespace Morvu
