#pragma once
// What the level controller asks of the game scene's display and of the app around it.
#include "board/BubbleGameModeType.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleView;
class GameModeContext;
class Stage;
struct BubbleDef;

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
    /// Where the rescue mode's manager goes: the top bar's maximum-height area, or null.
    virtual Engine::Transform* TopBarMaxHeightTransform() const { return nullptr; }
    /// Shows or hides the booster bar and the pause button.
    virtual void SetBottomBarVisibility(bool visible) {}
    /// The top bar fades to this alpha (0.2 while the player aims, 1 otherwise) where its layout may fade.
    virtual void SetTopBarAlphaWithAnimation(float alpha) {}
    /// After each round: the display may offer extra shots for a video.
    virtual void OnPlayerRoundComplete() {}
    /// The extra-shots video button slides out (`force`: goes at once).
    virtual void HideAddBubbleWithVideoButton(bool force) {}

    // Hints, alarm, tutorials, background and birds.
    virtual void ResetTutorials() {}
    virtual void ResetFiveBubblesLeftHint() {}
    virtual void LayoutAlarm(Stage& stage) {}
    virtual void ResetAlarm() {}
    virtual void SetBackgroundActive(bool active) {}
    virtual void RemoveAllRescuedBirds() {}

    // Black cover and music.
    virtual void StartBlackFadeIn() {}
    virtual void StartBlackFadeOut() {}
    virtual bool IsBlackFading() const { return false; }
    virtual void SetBlackLoadingActive(bool active) {}
    /// Starts the music of the mode: the mini-game music in the rescue mode, the game music otherwise.
    virtual void PlayMusic(BubbleGameModeType mode) {}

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

protected:
    /// Gives `view` its own copy of `def` and builds it.
    static void ConstructWithOwnDef(BubbleView& view, const BubbleDef& def);
};

}  // namespace Morvu::BubbleGameNS
