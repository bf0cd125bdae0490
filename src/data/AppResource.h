#pragma once
// The boot scene's holder of the purchase loading view and the reward-video loading panel.
#include "core/Singleton.h"

namespace Morvu {

class IapLoadingView;
class RewardVideoLoadingPanel;
class UIPanel;

class AppResource : public Singleton<AppResource> {
public:
    Engine::Ref<IapLoadingView> m_iapLoadingView;
    Engine::Ref<RewardVideoLoadingPanel> _rewardVideoLoadingPanel;

    /// The purchase loading view is up (from its Show until the end of its hide fade).
    static bool IsShowingIapLoadingView();
    /// Puts the panel's canvas on the current camera.
    static void SetupCamera(UIPanel& panel);
    void ShowRewardVideoLoadingPanel();
};

}  // namespace Morvu
