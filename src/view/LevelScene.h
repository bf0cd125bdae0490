#pragma once
// The game scene's display as the level controller sees it.
#include <vector>

#include "engine/kernel/Component.h"
#include "play/ILevelScene.h"

namespace Morvu {
class BlackLoading;
class ScenePanelManager;
}

namespace Morvu::BubbleGameNS {

class AlarmEffectController;
class Background;
class BubbleTrailController;
class BubbleHud;
class EffectManager;
class FireballEffect;
class FiveBubblesLeftHint;
class RescuedBirdManager;
class TutorialManager;

/// The game scene's display as the level controller calls it: the heads-up display's layout, slides, reset
/// and offers, the top bar, the turret's views and buttons, the hints, alarm, black cover and background.
class LevelScene : public Engine::Component, public ILevelScene {
public:
    void InitialLayout(GameModeContext& gameModeContext, BubbleGameModeType targetGameModeType) override;
    void SetupTopBar(const GameModeContext& gameModeContext, const Engine::Bounds& worldBounds, float topBarHeightWorld,
                     float topPaddingWorld) override;
    void SetupUI() override;
    void SetupSideWallUI() override;
    void ResetHud() override;
    void TickHud(bool gameIsStarted, bool gameIsSetup) override;
    Engine::Transform* TopBarMaxHeightTransform() const override;
    void SetBottomBarVisibility(bool visible) override;
    void SetTopBarAlphaWithAnimation(float alpha) override;
    void OnPlayerRoundComplete() override;
    /// The extra-shots video button slides out.
    void HideAddBubbleWithVideoButton() override;
    void ShowBottomUI() override;
    void HideBottomUI(bool animated) override;
    bool IsBottomUIHide() const override;
    /// The level's star scores go to the top bar's score bar, when it has one.
    void SetScoreMilestone(const std::vector<int>& scores) override;
    /// The top bar's goal view follows the level's goal.
    void SetupGameTarget(BubbleGame& bubbleGame) override;
    bool IsSupportBannerLayout() const override;
    Engine::Bounds TopBarBounds() const override;
    void SetBackgroundActive(bool active) override;
    void SetupBackgroundTheme(bool isHardLevel) override;
    void SetupRescuedBirds() override;
    void RemoveAllRescuedBirds() override;
    /// Views come from the bubble factory's pools.
    BubbleView* CreateBubbleView(const BubbleDef& def, Engine::Transform* parent) override;
    void RecycleBubbleView(BubbleView* view) override;
    Engine::Button* SwapButton() const override;
    Engine::Button* CancelBoosterButton() const override;
    /// Through the effect manager's number toasts.
    void ToastNumber(Engine::Vector3 worldPosition, int number) override;
    void ResetFiveBubblesLeftHint() override;
    void ShowFiveBubblesLeftHint() override;
    void AddTrail(BubbleView* bubbleView) override;
    void RemoveTrail(BubbleView* bubbleView) override;
    bool IsColorBubbleView(const BubbleView* bubbleView) const override;
    /// The combo booster's and the drop-collect booster's full hints of the effect manager.
    void ShowBoosterFullHint(const BoosterInfo& booster) override;
    void LayoutAlarm(Stage& stage) override;
    void ResetAlarm() override;
    void StartAlarmBlink() override;
    void StopAlarmBlink() override;
    ScenePanelManager* PanelManager() const override { return m_scenePanelManager; }
    void StartBlackFadeIn() override;
    void StartBlackFadeOut() override;
    bool IsBlackFading() const override;
    void SetBlackLoadingActive(bool active) override;

    // The win, the pause and leaving the level.
    void FadeMusicTo(float volume) override;
    void PlayWinSound() override;
    void PlayLoseSound() override;
    Engine::Transform* TapToSkipLabel() const override { return m_tapToSkipLabel; }
    std::shared_ptr<ILevelPanel> OpenWinPanel(BubbleGame& bubbleGame, bool nextLevelIsMiniGame) override;
    std::shared_ptr<ILevelPanel> OpenPausePanel(BubbleGame& bubbleGame) override;
    std::shared_ptr<ILevelPanel> OpenQuitGamePanel() override;
    bool HasAnyPanel() const override;

    // The goal popup, the random booster offer and the tutorials of the level's start.
    ITargetInfoPanel* ShowTargetInfoPanel(BubbleGame& bubbleGame) override;
    IStartPanel* OpenRandomBoosterPanel() override;
    /// The resource registry's booster descriptions (the shipped ones without a registry).
    const std::vector<BoosterInfo>* BoosterInfos() const override;
    bool HasStartupTutorials() const override { return m_tutorialManager != nullptr; }
    Engine::Routine ShowStartupTutorialCo(LevelName levelName) override;
    bool IsTutorialRunning() const override;
    const BoosterInfo* TutorialEnergyBooster() const override;
    Engine::Routine ShowEnergyBoosterFullTutorialCo() override;
    Engine::Routine ShowEnergyBoosterShootTutorialCo() override;
    void ResetTutorials() override;

    // The revive and its offer, the offer at a hard level's start; the shell adds the lose panel.
    std::shared_ptr<IRevivePanel> OpenRevivePanel(BubbleGame& bubbleGame, int rewardLevel) override;
    std::shared_ptr<ILevelPanel> OpenDontGiveUpOfferPanel() override;
    IStartPanel* OpenSpecialLevelOfferPanel() override;
    bool IsOnlyOneCameraEnabled() const override;
    // The hand-outs of the level's start and of a revive, made under the level controller and drawn through
    // the stage camera.
    std::shared_ptr<IRewardShow> ShowRewardColorBubble(int bubbleCount) override;
    std::shared_ptr<IRewardShow> ShowRewardFireElf(int fireElfCount) override;
    std::shared_ptr<IRewardShow> ShowUnlockSuperShooter() override;
    std::shared_ptr<IRewardShow> ShowRewardBooster(const std::vector<BubbleDef>& boosterList) override;
    /// The stage darkens and the fire bursts at the turret along the shot.
    void OnFireBallShot(BubbleView* bubbleView, Engine::Vector3 position, Engine::Vector2 dir) override;
    /// Registers the builders of the level's panels with the panel factory.
    static void RegisterPanelTemplates();

    BubbleHud* m_hud = nullptr;
    /// The game scene's panels, or null.
    ScenePanelManager* m_scenePanelManager = nullptr;
    /// The emission's tap-to-skip label, or null.
    Engine::Transform* m_tapToSkipLabel = nullptr;
    /// The scene's black cover, or null.
    BlackLoading* m_blackLoading = nullptr;
    /// The picture behind the board (its object is m_background) and the rescued birds, or null.
    Engine::GameObject* m_background = nullptr;
    Background* m_backgroundTheme = nullptr;
    RescuedBirdManager* m_rescuedBirdManager = nullptr;
    FiveBubblesLeftHint* m_fiveBubblesLeftHint = nullptr;
    BubbleTrailController* m_trailController = nullptr;
    AlarmEffectController* m_alarm = nullptr;
    EffectManager* m_effectManager = nullptr;
    FireballEffect* m_fireballEffect = nullptr;
    TutorialManager* m_tutorialManager = nullptr;
};

}  // namespace Morvu::BubbleGameNS
