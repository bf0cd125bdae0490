/*
 * Builds a popup with a single centred message and tracks the enabled panel in a static pointer.
 * Enabling sets the pointer, disabling clears it, and the camera is set up each time the panel
 * starts to open.
 */
#include "data/RewardVideoLoadingPanel.h"

#include "core/PopupTemplate.h"
#include "data/AppResource.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {
constexpr Engine::Vector2 kBoxSize{700.0f, 300.0f};
constexpr int kFontSize = 52;
}  // namespace

void RewardVideoLoadingPanel::OnEnable() {
    UIPanel::OnEnable();
    s_active = this;
}

void RewardVideoLoadingPanel::OnDisable() {
    UIPanel::OnDisable();
    // If another panel was enabled after this one, the pointer is already that panel's; clearing
    // it regardless would hide a panel that is still enabled.
    if (s_active == this) s_active = nullptr;
}

void RewardVideoLoadingPanel::OnOpenPanelStart() {
    UIPanel::OnOpenPanelStart();
    AppResource::SetupCamera(*this);
}

RewardVideoLoadingPanel* RewardVideoLoadingPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("RewardVideoLoadingPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<RewardVideoLoadingPanel>();
    frame.Attach(panel);
    Engine::UIBuilder::CreateText("Message", frame.box, Engine::RectPlacement::Fill(), "Loading video...", kFontSize,
                                  PopupTemplate::kTextColor, Engine::TextAnchor::MiddleCenter);
    return panel;
}

}  // namespace Morvu
