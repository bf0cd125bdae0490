#pragma once
// The board's loading at a level's start: built below the screen, then scrolled in.
#include <cstdint>

#include "engine/kernel/Routine.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

class BoardManager;
class BubbleGameContext;
class ITargetInfoPanel;

/// Loads the level into the board and scrolls the board in from below the screen: it starts with its top
/// row on the screen's bottom edge and glides up, easing into its speed, until its lowest row rests at the
/// scroller's target; rows get their views as they come into sight. A pointer held down boosts the glide
/// once; near the end it slows down. On the way it shows the goal's information panel, the turret's ring and
/// the character's entry; once the board rests it keeps the panel up for its minimum time.
class BubbleGame::LoadLevelToBoard {
public:
    /// Speeds in world units per second.
    static constexpr float kStartSpeed = 6.0f;
    static constexpr float kTargetSpeed = 14.0f;
    static constexpr float kBoostFactor = 3.0f;
    static constexpr float kBoostAddSpeed = 2.0f;
    static constexpr float kSlowDownFactor = 1.5f;
    /// Distances to the target at which the steps happen.
    static constexpr float kPanelDistance = 1.0f;
    static constexpr float kRingDistance = 1.0f;
    static constexpr float kCharacterDistance = 5.0f;
    static constexpr float kSlowDownDistance = 2.0f;
    static constexpr float kArrivedDistance = 0.001f;
    /// The board is built this far below (board-local height).
    static constexpr float kBuildHeight = -100000.0f;
    /// The board-top marker slides down by one cell radius over this time.
    static constexpr float kBoardTopMoveDuration = 0.25f;
    /// The information panel stays until this long after it appeared, but at least the minimum longer.
    static constexpr float kPanelShowTime = 2.0f;
    static constexpr float kPanelMinTime = 0.6f;
    static constexpr float kPanelCloseWait = 0.15f;

    /// Runs the board's loading for the controller's level.
    Engine::Routine LoadLevelCo(BubbleGame& bubbleGame);
    /// Gives a view to every bubble of the row that has none yet.
    void SpawnRow(int32_t targetRow);
    /// Attaches the level's bugs: a spider where z is 0, else a beetle.
    void LoadBugs(const BubbleLevelDef& levelDef);

    BubbleGame* m_bubbleGame = nullptr;
    BoardManager* m_boardManager = nullptr;
    Board* m_board = nullptr;
    BubbleGameContext* m_context = nullptr;
    float m_screenBottomY = 0.0f;
    int32_t m_topRow = 0;
    int32_t m_bottomRow = 0;
    int32_t m_nextSpawnRow = 0;
    float m_bottomRowTarget = 0.0f;
    float m_currentSpeed = 0.0f;
    float m_defaultTargetSpeed = 0.0f;
    float m_targetSpeed = 0.0f;
    bool m_isBoosted = false;
    bool m_moveCompleted = false;
    bool m_spawnCompleted = false;
    bool m_topWallShown = false;
    bool m_bottomShown = false;
    bool m_characterShown = false;
    float m_startTime = 0.0f;
    float m_decelerationStartTime = -1.0f;
    ITargetInfoPanel* m_targetInfoPanel = nullptr;
    float m_panelShowTime = 0.0f;
    float m_panelRemainTime = 0.0f;

private:
    /// One frame of the scroll-in.
    void StepScroll();
    void ShowBoardTop();
};

}  // namespace Morvu::BubbleGameNS
