/*
 * Runs a scripted tour of two popups on top of the loaded scene. Install creates the component,
 * and Start builds a status label and a panel manager before it starts the ShowCo routine. The
 * routine opens a panel, waits until its completion code leaves None, closes it and uses the
 * answer to decide on the second popup. Meanwhile the component listens for the back key while it
 * is enabled, and the label tells the user what to do next.
 */
#include "core/PanelShowcase.h"

#include "core/BackKeyBehaviour.h"
#include "core/ConfirmPanel.h"
#include "core/NoConnectionPanel.h"
#include "core/PanelFactory.h"
#include "core/ScenePanelManager.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {
constexpr Engine::Color kStatusColor{0.92f, 0.92f, 0.95f, 1.0f};
constexpr int kStatusFontSize = 44;
}  // namespace

PanelShowcase* PanelShowcase::Install() {
    if (!BackKeyBehaviour::Instance()) Engine::GameObject::Create("BackKey")->AddComponent<BackKeyBehaviour>();
    return Engine::GameObject::Create("PanelShowcase")->AddComponent<PanelShowcase>();
}

void PanelShowcase::OnEnable() {
    // The id is kept so that OnDisable removes exactly this listener; enabling the component again
    // then leaves one quit handler, not two.
    m_backHandler = BackKeyBehaviour::s_onBackKeyClickEvent2.Add([] { Engine::Application::Quit(); });
}

void PanelShowcase::OnDisable() { BackKeyBehaviour::s_onBackKeyClickEvent2.Remove(m_backHandler); }

void PanelShowcase::Start() {
    using Engine::RectPlacement;
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("Status", &transform(), "Default", 0);
    RectPlacement bottom;
    bottom.anchorMin = {0.0f, 0.0f};
    bottom.anchorMax = {1.0f, 0.0f};
    bottom.pivot = {0.5f, 0.0f};
    bottom.anchoredPosition = {0.0f, 80.0f};
    // The anchors span the canvas width, so -80 makes the label 80 units narrower than the canvas,
    // 40 at each side; with the bottom at 80 it reaches up to 280.
    bottom.sizeDelta = {-80.0f, 200.0f};
    m_status = Engine::UIBuilder::CreateText("Text", &canvas->transform(), bottom, "", kStatusFontSize, kStatusColor,
                                             Engine::TextAnchor::LowerCenter);
    m_status->setRaycastTarget(false);

    Engine::GameObject* panels = Engine::GameObject::Create("Panels", &transform());
    auto* manager = panels->AddComponent<ScenePanelManager>();
    manager->m_panelRootTransform = &Engine::GameObject::Create("PanelRoot", &panels->transform())->transform();
    // Only the confirm panel goes into the manager's template list; ShowCo fetches the
    // no-connection panel by its resource path.
    manager->AddPanelTemplate<ConfirmPanel>();
    m_manager = manager;
    // ShowCo uses m_manager in its first statement, so the routine starts only after the manager
    // is stored and has its root and template.
    StartRoutine(ShowCo());
}

std::string PanelShowcase::status() const { return m_status ? m_status->text() : std::string(); }

void PanelShowcase::SetStatus(const std::string& text) {
    // The label may be gone by the time the routine resumes; the text is then dropped.
    if (Engine::Text* label = m_status.get()) label->setText(text);
}

Engine::Routine PanelShowcase::ShowCo() {
    ConfirmPanel* confirm = m_manager->GetOrCreatePanel<ConfirmPanel>();
    if (!confirm) co_return;
    confirm->SetContent("Show the no-connection popup next?");
    SetStatus("Click Yes or No");
    confirm->OpenPanel();
    // The wait spans many frames in which the panel may be destroyed, so from here on it is
    // reached through a Ref that can be tested.
    Engine::Ref<ConfirmPanel> confirmRef(confirm);
    auto unanswered = [confirmRef] {
        return confirmRef && confirmRef->m_completionCode == ConfirmPanel::CompletionCode::None;
    };
    // A destroyed panel also ends the wait, which is why the Ref is tested again before the answer
    // is read.
    co_await Engine::WaitWhile(unanswered);
    if (!confirmRef) co_return;
    // A code other than Yes counts as No here, since None has been ruled out by the wait.
    bool yes = confirmRef->m_completionCode == ConfirmPanel::CompletionCode::Yes;
    Engine::Log::Info(std::string("Confirm panel answered ") + (yes ? "Yes" : "No"));
    confirmRef->ClosePanel();

    if (yes) {
        auto* popup = m_manager->CreatePanel<NoConnectionPanel>(
            PanelFactory::LoadResource<NoConnectionPanel>("Panels/NoConnectionPanel"), true);
        if (popup) {
            SetStatus("Close it with Continue, X or Escape");
            popup->OpenPanel();
            Engine::Ref<NoConnectionPanel> popupRef(popup);
            auto open = [popupRef] {
                return popupRef && popupRef->m_completionCode == NoConnectionPanel::CompletionCode::None;
            };
            co_await Engine::WaitWhile(open);
            // The popup may have been destroyed instead of answered; the closing status below is
            // set in both cases.
            if (popupRef) popupRef->ClosePanel();
            Engine::Log::Info("No-connection panel closed");
        }
    }
    SetStatus(std::string("Answered ") + (yes ? "Yes" : "No") + ". Press Escape to quit.");
}

}  // namespace Morvu
