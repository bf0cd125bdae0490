#pragma once
// What the level controller asks of the game scene's display and of the app around it.
#include "board/BubbleGameModeType.h"
#include "engine/core/Bounds.h"

namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

class GameModeContext;
class Stage;

/// The calls the level controller makes to the parts of the game scene it does not own: the heads-up
/// display's layout and ticks, the hints, alarm and tutorials it resets, the background and birds, the black
/// fade and the music, and whether the app has finished starting. This class is also the scene without
/// any of them: the app counts as started, nothing fades, and the display's layout step only records the
/// mode switch, so the controller runs headless.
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
};

}  // namespace Morvu::BubbleGameNS
