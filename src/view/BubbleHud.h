#pragma once
// The heads-up display of the game scene.
#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "board/BubbleGameModeType.h"

namespace Engine {
class Button;
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class AddBubbleWithVideoButton;
class BubbleGame;
class GameModeContext;
class TopBarUI;
class UIScoreProgressBar;

/// The screen controls drawn over the board: the pause button, the turret's swap and cancel-booster buttons,
/// the bottom bar with the booster slots, the banner area, the side-wall frame and the extra-shots video
/// button. Computes the mode's layout ratios, places the bottom and banner areas around the turret, slides
/// the bottom controls in and out, offers extra shots for a video once per level when few are left, turns
/// the pause button and the back key into calls on the level controller, and forwards the top bar's calls.
/// Decides no rule of play.
class BubbleHud : public Engine::Component {
public:
    /// The design the reference resolution widens or heightens.
    static constexpr float kDesignWidth = 1080.0f;
    static constexpr float kDesignHeight = 1920.0f;
    /// Reference height the booster bar needs in the Classic mode.
    static constexpr float kBoosterBarHeight = 200.0f;
    /// The bottom bar's height above the bottom edge without a banner.
    static constexpr float kBottomBarRestY = 50.0f;
    /// Slides of the bottom controls: the side bars' distance, the bottom bar's drop, their time and the
    /// time after which a slide counts as over.
    static constexpr float kSideBarSlide = 200.0f;
    static constexpr float kBottomBarDrop = -500.0f;
    static constexpr float kSlideDuration = 0.25f;
    static constexpr float kSlideSettle = 0.3f;
    /// The video button is offered once this many shots or fewer are left.
    static constexpr int kVideoOfferShots = 3;
    /// The side-wall frame shows when board and screen widths differ by more than this share of a cell.
    static constexpr float kSideWallTolerance = 0.1f;
    /// Rewarded-video placement whose availability the offer checks.
    static constexpr const char* kVideoOfferPlacement = "gameingadd3balls";

    /// The reference resolution for a screen of this aspect: (1080, 1080 / aspect) when that is at least
    /// 1920 high, else (aspect x 1920, 1920).
    static Engine::Vector2 GetReferenceResolution(float aspect);
    /// The reference resolution of the current screen.
    static Engine::Vector2 GetReferenceResolution();

    // Layout, called by the level controller.
    void InitialLayout(GameModeContext& gameModeContext, BubbleGameModeType targetGameModeType);
    void SetupUI();
    void SetupSideWallUI();
    void SetupTopBar(const GameModeContext& gameModeContext, const Engine::Bounds& worldBounds, float topBarHeightWorld,
                     float topPadding);
    void SetupGameTarget();

    // Bottom controls.
    void ShowUI();
    void HideUI(bool withAnimation);
    bool IsBottomUIHide() const;
    bool IsSupportBannerLayout() const;
    /// Shows or hides the pause button (with the booster bar, which the booster controller shows).
    void SetPauseButtonVisible(bool visible);

    void ResetState();
    /// After each round: offers the video button when few shots are left and a video is ready.
    void OnPlayerRoundComplete();
    void Tick(bool gameIsStarted, bool gameIsSetup) {}
    void SetTopBarAlphaWithAnimation(float alpha);

    // The top bar's answers.
    Engine::Bounds GetTopbarBounds() const;
    bool IsTopBarInTightMode() const;
    UIScoreProgressBar* GetStarProgressBar() const;
    Engine::Vector3 GetGemDropPoint() const;
    void UpdateTargetWithAnimation();

    // Input.
    void OnPauseButtonClick();
    /// The back key when no panel takes it: cancels a loaded booster, else asks for the pause panel; nothing
    /// while the controller is busy.
    void OnBackKeyClick();
    /// Asks for the video unless the level is over.
    void OnAddBubbleWithVideoButtonClick();

    TopBarUI* m_topUI = nullptr;
    BubbleGame* m_bubbleGame = nullptr;
    Engine::Button* m_swapButton = nullptr;
    Engine::Button* m_pauseButton = nullptr;
    Engine::Button* m_cancelBoosterButton = nullptr;
    Engine::RectTransform* m_leftBarRectTransform = nullptr;
    Engine::RectTransform* m_rightBarRectTransform = nullptr;
    Engine::RectTransform* m_bottomBarCtrlRectTransform = nullptr;
    Engine::RectTransform* m_UITransform = nullptr;
    Engine::RectTransform* m_bottomUIRectTransform = nullptr;
    Engine::RectTransform* m_bannerTransform = nullptr;
    Engine::RectTransform* m_bottomBarTransform = nullptr;
    Engine::RectTransform* m_sideWallUITransform = nullptr;
    Engine::Canvas* m_uiCanvas = nullptr;
    AddBubbleWithVideoButton* m_addBubbleWithVideoButton = nullptr;
    bool m_addBubbleWithVideoButtonIsShow = false;
    bool m_bottomUIIsAnimating = false;
    bool m_isBottomUIShow = true;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine HideCo(bool withAnimation);
    Engine::Routine ShowCo();
    /// Enables or disables the display's canvases with the scene.
    void SetCanvasesEnabled(bool enabled);
    /// Sets the reference resolution of the display's root canvases.
    void SetReferenceResolution(Engine::Vector2 resolution);
    BubbleGame* game() const;
    /// The side-wall frame's own canvas.
    Engine::Canvas* SideWallCanvas() const;

    Engine::RoutineHandle m_hideRoutine;
    Engine::RoutineHandle m_showRoutine;
    Engine::ListenerId m_pauseListener = 0;
    Engine::ListenerId m_videoListener = 0;
    Engine::ListenerId m_sceneStartListener = 0;
    Engine::ListenerId m_sceneStopListener = 0;
    Engine::ListenerId m_backKeyListener = 0;
};

}  // namespace Morvu::BubbleGameNS
