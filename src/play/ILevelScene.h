#pragma once
// What the level controller asks of the game scene's display and of the app around it.
#include <memory>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleGameModeType.h"
#include "core/LevelName.h"
#include "data/GameItemName.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Button;
class GameObject;
class Transform;
}  // namespace Engine

namespace Morvu {
struct BoosterInfo;
class ScenePanelManager;
}

namespace Morvu::BubbleGameNS {

class BubbleGame;
class BubbleGameTargetData;
class BubbleView;
class IRewardShow;
class ILevelPanel;
class ILosePanel;
class IRevivePanel;
class IStartPanel;
struct LosePanelSave;
class ITargetInfoPanel;
class GameModeContext;
class Stage;

/// The calls the level controller makes to the parts of the game scene it does not own: the heads-up
/// display's layout and ticks, the hints, alarm and tutorials it resets, the background and birds, the black
/// fade and the music, whether the app has finished starting, and the turret's views, buttons and toasts.
/// This class is also the scene without any of them: the app counts as started, nothing fades, the
/// display's layout step only records the mode switch and the turret's views are bare, so the controller
/// runs headless.
class ILevelScene {
public:
    virtual ~ILevelScene() = default;

    /// The scene with nothing around the controller.
    static ILevelScene& Null();

    /// The app's start-up has completed.
    virtual bool IsAppInitCompleted() const { return true; }

    // Heads-up display.
    /// Fills the mode context's layout ratios for the target mode and records the mode switch.
    virtual void InitialLayout(GameModeContext& gameModeContext, BubbleGameModeType targetGameModeType);
    virtual void SetupTopBar(const GameModeContext& gameModeContext, const Engine::Bounds& worldBounds,
                             float topBarHeightWorld, float topPaddingWorld) {}
    virtual void SetupUI() {}
    virtual void SetupSideWallUI() {}
    virtual void ResetHud() {}
    virtual void TickHud(bool gameIsStarted, bool gameIsSetup) {}
    /// The top bar's world bounds as last set up; empty without a top bar.
    virtual Engine::Bounds TopBarBounds() const { return {}; }
    /// Where the rescue mode's manager goes: the top bar's maximum-height area, or null.
    virtual Engine::Transform* TopBarMaxHeightTransform() const { return nullptr; }
    /// Shows or hides the booster bar and the pause button.
    virtual void SetBottomBarVisibility(bool visible) {}

    // Hints, alarm, tutorials, background and birds.
    virtual void ResetTutorials() {}
    virtual void ResetFiveBubblesLeftHint() {}
    virtual void LayoutAlarm(Stage& stage) {}
    virtual void ResetAlarm() {}
    /// The danger alarm of the rescue mode: its blinking and sound.
    virtual void StartAlarmBlink() {}
    virtual void StopAlarmBlink() {}
    virtual void SetBackgroundActive(bool active) {}
    virtual void RemoveAllRescuedBirds() {}

    // Black cover and music.
    virtual void StartBlackFadeIn() {}
    virtual void StartBlackFadeOut() {}
    virtual bool IsBlackFading() const { return false; }
    virtual void SetBlackLoadingActive(bool active) {}
    /// Starts the music of the mode: the mini-game music in the rescue mode, the game music otherwise.
    virtual void PlayMusic(BubbleGameModeType mode) {}

    // The level's start. Where the scene has no part for a step (null panel, no show), the start sequence
    // goes on without it.
    /// The goal icons and the booster descriptions of the resource registry, or null.
    virtual const BubbleGameTargetData* GameTargetData() const { return nullptr; }
    virtual const std::vector<BoosterInfo>* BoosterInfos() const { return nullptr; }
    /// Raised before the level's board is loaded and once the level has started.
    virtual void OnGamePreStart() {}
    virtual void OnGameStarted() {}
    /// The background's look for a hard level or an ordinary one.
    virtual void SetupBackgroundTheme(bool isHardLevel) {}
    virtual void SetupRescuedBirds() {}
    /// The star progress bar's milestones, when the display has one.
    virtual void SetScoreMilestone(const std::vector<int>& scores) {}
    /// The display's goal view follows the goal that was just set up.
    virtual void SetupGameTarget(BubbleGame& bubbleGame) {}
    /// The display has a banner area.
    virtual bool IsSupportBannerLayout() const { return false; }
    /// Closes the loading overlay at once.
    virtual void HideLoadingOverlay() {}
    /// The goal's information panel, shown for the level; null when the scene has none.
    virtual ITargetInfoPanel* ShowTargetInfoPanel(BubbleGame& bubbleGame) { return nullptr; }
    /// The special offer of a hard level: whether the level was offered, marking it, and its panel opened.
    /// The player record's list of offered levels, by index.
    virtual bool IsSpecialLevelOfferMarked(int levelIndex) const;
    virtual void MarkSpecialLevelOffer(int levelIndex);
    virtual IStartPanel* OpenSpecialLevelOfferPanel() { return nullptr; }
    /// The random booster for a video: 1 the video was watched, 2 closed.
    virtual IStartPanel* OpenRandomBoosterPanel() { return nullptr; }
    /// The hand-out shows; null when the scene has none.
    virtual std::shared_ptr<IRewardShow> ShowRewardColorBubble(int bubbleCount) { return nullptr; }
    virtual std::shared_ptr<IRewardShow> ShowRewardFireElf(int fireElfCount) { return nullptr; }
    virtual std::shared_ptr<IRewardShow> ShowUnlockSuperShooter() { return nullptr; }
    virtual std::shared_ptr<IRewardShow> ShowRewardBooster(const std::vector<BubbleDef>& boosterList) { return nullptr; }
    /// The scene has start-of-level tutorials.
    virtual bool HasStartupTutorials() const { return false; }
    /// Runs the start-of-level tutorials of a level.
    virtual Engine::Routine ShowStartupTutorialCo(LevelName levelName);

    // The turret's views, the display's turret buttons and the toasts over the turret.
    /// A view of its own copy of `def` under `parent`, built and active; a bare view without pictures here.
    virtual BubbleView* CreateBubbleView(const BubbleDef& def, Engine::Transform* parent);
    /// Takes back a view the turret no longer shows; destroyed here.
    virtual void RecycleBubbleView(BubbleView* view);
    /// The display's swap and cancel-booster buttons, or null.
    virtual Engine::Button* SwapButton() const { return nullptr; }
    virtual Engine::Button* CancelBoosterButton() const { return nullptr; }
    /// The display's bottom controls, hidden while a booster is loaded.
    virtual void ShowBottomUI() {}
    virtual void HideBottomUI(bool animated) {}
    virtual bool IsBottomUIHide() const { return false; }
    /// A signed count of shots given or taken, shown at a world position.
    virtual void ToastNumber(Engine::Vector3 worldPosition, int number) {}

    // The shot loop.
    /// The hint that five shots are left.
    virtual void ShowFiveBubblesLeftHint() {}
    /// The trail behind a flying colour shot, and its removal once the shot has arrived.
    virtual void AddTrail(BubbleView* bubbleView) {}
    virtual void RemoveTrail(BubbleView* bubbleView) {}
    /// Whether the view is a colour bubble's (the only shots that leave a trail).
    virtual bool IsColorBubbleView(const BubbleView* bubbleView) const;
    /// A fireball was fired from `position` along `dir`: its view hides and its effect plays.
    virtual void OnFireBallShot(BubbleView* bubbleView, Engine::Vector3 position, Engine::Vector2 dir) {}
    /// The top bar fades to `alpha` while the player aims.
    virtual void SetTopBarAlphaWithAnimation(float alpha) {}
    /// The display's part of a round's end.
    virtual void OnPlayerRoundComplete() {}
    /// Hides the display's extra-shots video button.
    virtual void HideAddBubbleWithVideoButton() {}
    /// A start-of-level tutorial is running.
    virtual bool IsTutorialRunning() const { return false; }
    /// The energy booster the level's tutorial is about, or null.
    virtual const BoosterInfo* TutorialEnergyBooster() const { return nullptr; }
    /// The hint that an energy booster of the bar is full (the combo and the drop-collect booster have one).
    virtual void ShowBoosterFullHint(const BoosterInfo& booster) {}
    /// The tutorials of a full energy booster: pressing it, then shooting it. They end at once here.
    virtual Engine::Routine ShowEnergyBoosterFullTutorialCo();
    virtual Engine::Routine ShowEnergyBoosterShootTutorialCo();
    // The win, the pause and leaving the level. Where the scene has no panel, the routine goes on as if it had
    /// been closed.
    /// Fades the playlist's volume to `volume` and plays the win sound.
    virtual void FadeMusicTo(float volume) {}
    virtual void PlayWinSound() {}
    virtual void PlayLoseSound() {}
    /// Hides the bottom display, animated or at once.
    virtual void HideHud(bool animated) {}
    /// The win particles under `parent`, or null.
    virtual Engine::GameObject* CreateWinParticle(Engine::Transform* parent) { return nullptr; }
    /// The emission's tap-to-skip label, or null.
    virtual Engine::Transform* TapToSkipLabel() const { return nullptr; }
    virtual std::shared_ptr<ILevelPanel> OpenWinPanel(BubbleGame& bubbleGame, bool nextLevelIsMiniGame) { return nullptr; }
    virtual std::shared_ptr<ILevelPanel> OpenRatePanel() { return nullptr; }
    virtual std::shared_ptr<ILevelPanel> OpenPausePanel(BubbleGame& bubbleGame) { return nullptr; }
    virtual std::shared_ptr<ILevelPanel> OpenQuitGamePanel() { return nullptr; }
    virtual std::shared_ptr<ILevelPanel> OpenLivesShopPanel() { return nullptr; }
    /// The game scene's panel manager; null when the scene has none.
    virtual ScenePanelManager* PanelManager() const { return nullptr; }
    /// The scene's panel root still holds a panel.
    virtual bool HasAnyPanel() const { return false; }
    /// Exactly one camera is enabled (the next scene's camera has not come up yet).
    virtual bool IsOnlyOneCameraEnabled() const { return false; }

    // The loss and the revive. Where the scene has no panel, the lose sequence goes on as if it had been
    // closed: no revive, and back to the level map.
    virtual std::shared_ptr<IRevivePanel> OpenRevivePanel(BubbleGame& bubbleGame, int rewardLevel) { return nullptr; }
    /// The coin shop; it answers 1 once closed.
    virtual std::shared_ptr<ILevelPanel> OpenShopPanel() { return nullptr; }
    virtual std::shared_ptr<ILevelPanel> OpenDontGiveUpOfferPanel() { return nullptr; }
    /// The lose panel, restoring the boosters a previous opening chose when `restore` is given.
    virtual std::shared_ptr<ILosePanel> OpenLosePanel(BubbleGame& bubbleGame, int coinToPlay, bool canRetryWithVideo,
                                                      const LosePanelSave* restore) {
        return nullptr;
    }
    virtual std::shared_ptr<ILevelPanel> OpenBuyPreWarBoosterPanel(GameItemName::Name wantToBuy) { return nullptr; }

protected:
    /// Gives `view` its own copy of `def` and builds it.
    static void ConstructWithOwnDef(BubbleView& view, const BubbleDef& def);
};

}  // namespace Morvu::BubbleGameNS
