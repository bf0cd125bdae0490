#pragma once
// The game scene's display as the level controller sees it.
#include "engine/kernel/Component.h"
#include "play/ILevelScene.h"

namespace Morvu {
class BlackLoading;
}

namespace Morvu::BubbleGameNS {

class AlarmEffectController;
class Background;
class BubbleTrailController;
class BubbleHud;
class EffectManager;
class FiveBubblesLeftHint;
class RescuedBirdManager;

/// Forwards the level controller's layout calls to the heads-up display and the top bar, and computes the
/// mode's layout ratios from the screen: the 1080 x 1920 design, widened for wide screens and heightened for
/// tall ones, the safe area's top band, the booster bar and the host's banner.
class LevelScene : public Engine::Component, public ILevelScene {
public:
    /// Reference height the booster bar needs in the Classic mode.
    static constexpr float kBoosterBarHeight = 200.0f;
    static constexpr float kDesignWidth = 1080.0f;
    static constexpr float kDesignHeight = 1920.0f;

    /// The reference resolution for a screen of this aspect.
    static Engine::Vector2 GetReferenceResolution(float aspect);

    void InitialLayout(GameModeContext& gameModeContext, BubbleGameModeType targetGameModeType) override;
    void SetupTopBar(const GameModeContext& gameModeContext, const Engine::Bounds& worldBounds, float topBarHeightWorld,
                     float topPaddingWorld) override;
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
    void StartBlackFadeIn() override;
    void StartBlackFadeOut() override;
    bool IsBlackFading() const override;
    void SetBlackLoadingActive(bool active) override;

    BubbleHud* m_hud = nullptr;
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
};

}  // namespace Morvu::BubbleGameNS
