/*
 * Reaches the boot scene's loading views through their references and treats a missing one as
 * nothing to show.
 */
#include "data/AppResource.h"

#include "core/UIPanel.h"
#include "data/IapLoadingView.h"
#include "data/RewardVideoLoadingPanel.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Morvu {

bool AppResource::IsShowingIapLoadingView() {
    AppResource* resource = Instance();
    IapLoadingView* view = resource ? resource->m_iapLoadingView.get() : nullptr;
    return view && view->gameObject()->activeSelf();
}

void AppResource::SetupCamera(UIPanel& panel) {
    if (Engine::Canvas* canvas = panel.m_canvas.get()) canvas->setWorldCamera(Engine::Camera::main());
}

// The main camera is looked up at each showing, before the panel opens, so its canvas does not
// keep an earlier camera.
void AppResource::ShowRewardVideoLoadingPanel() {
    RewardVideoLoadingPanel* panel = _rewardVideoLoadingPanel.get();
    if (!panel) return;
    SetupCamera(*panel);
    panel->OpenPanel();
}

}  // namespace Morvu
