#pragma once
// The top bar above the board.
#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "play/BubbleGame.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class GameModeContext;
class StypedTopBar;
class UIScoreProgressBar;

/// Chooses the layout of the bar that shows the goal and the score above the board: in the Classic mode the
/// loose one when the stage leaves it its height and the tight one otherwise, in the rescue mode the rescue
/// manager's information bar. Sizes the area the layout may fill, fades it while the player aims, passes goal
/// changes to its goal widget and answers where the bar, its score bar and its gem drop point are.
class TopBarUI : public Engine::Component {
public:
    /// Alpha per second of the fade.
    static constexpr float kFadeSpeed = 3.0f;

    /// Chooses and sizes the layout for the mode (null: the Classic mode). The bar's height and the unsafe top
    /// band are world heights out of `worldBounds`.
    void SetupTopBar(const GameModeContext* gameModeContext, const Engine::Bounds& worldBounds,
                     float topBarHeightWorldWithNoPadding, float topPaddingWorld);
    /// The loose layout's height as a share of a reference height.
    float GetClassicBarReferenceMinHeightRatio(float refHeight) const;
    /// The height the rescue mode's information bar needs; 0 while there is none.
    float RescueInfoBarMinRequiredHeight() const;
    /// The layout in use is the tight one.
    bool IsTight() const;
    /// The layout's score bar, or null.
    UIScoreProgressBar* GetStarProgressBar() const;
    /// World bounds of the layout in use; empty bounds at the origin without one.
    Engine::Bounds GetBounds() const;
    /// Follows the level's goal: its changes reach the layout's goal widget, which shows it.
    void SetupTarget();
    void OnGameTargetChanged(bool gameIsStarted);
    /// A collected gem has arrived: the goal count moves on.
    void UpdateTargetWithAnimation();
    /// World position where collected gems fly; the bar's middle without a drop point.
    Engine::Vector3 GetGemDropPoint() const;
    void ResetState();
    /// The alpha the layout fades to, when it may fade.
    void SetAlphaWithAnimation(float alpha);

    BubbleGame* m_bubbleGame = nullptr;
    BubbleGame::BubbleGameTarget* m_gameTarget = nullptr;
    StypedTopBar* m_looseTopBar = nullptr;
    StypedTopBar* m_tightTopBar = nullptr;
    Engine::Canvas* m_canvas = nullptr;
    StypedTopBar* m_curStyledTopBar = nullptr;
    float m_targetAlpha = 1.0f;
    Engine::RectTransform* m_maxHeightTransform = nullptr;
    /// The rescue manager's information bar, used in the rescue mode; none while that mode has none.
    StypedTopBar* m_rescueInfoBar = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    void RemoveTargetListener();
    /// The goal, score bar, score and fade of one layout handed to the next.
    static void CarryOver(StypedTopBar& from, StypedTopBar& to);

    Engine::ListenerId m_targetListener = 0;
    BubbleGame::BubbleGameTarget* m_listenedTarget = nullptr;
};

}  // namespace Morvu::BubbleGameNS
