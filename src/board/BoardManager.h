#pragma once
// Builds the board from a level definition and keeps every board bubble dressed.
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BubbleDef.h"
#include "board/BubbleSystem.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class BoardScroller;
class IBubbleViewFactory;
class IBubbleLevel;
class BubbleLevelDef;
class AwakeSprings;
class BubbleSpring;
class BubbleView;
class ShootBubbleQueue;

/// Turns a level definition into a board and keeps each board bubble dressed with its view, collider, wobble
/// spring and attachments; keeps the roof list, strips bubbles off the board in a fixed order, tracks the
/// colours on the board and on the visible rows, and ticks the visible springs. Views and pools belong to
/// the presentation; the board manager only asks for them and hands them back.
class BoardManager : public Engine::Component {
public:
    /// Bubbles per colour, colours 0 to 9.
    using ColorStats = std::array<int32_t, BubbleDef::kColorNumber + 1>;
    using ChooseBubble = std::function<bool(OnBoardBubble*)>;

    static constexpr float kSpringDampingRatio = 0.1f;
    static constexpr int kDefaultBlockerViewOrder = 16;
    /// A view that moves less than 1e-5 units (squared) in a spring step stays where it is.
    static constexpr float kSpringMoveThresholdSquared = 9.9999994e-11f;

    BoardManager();
    ~BoardManager() override;
    BoardManager(const BoardManager&) = delete;

    // Building.
    /// Builds the board from the level's bubbles, then fixes the roof row.
    void LoadLevel(const BubbleLevelDef& levelDef, ShootBubbleQueue& shootBubbleQueue);
    /// Builds the board over later frames: the records first, then the open colours picked with the level's
    /// seed, then the views, then the roof row. The level's bubbles are copied when the routine starts.
    Engine::Routine LoadLevelAsync(const BubbleLevelDef& levelDef, ShootBubbleQueue& shootBubbleQueue);
    /// Builds a board of random bubbles over rows 0 to 30, without views.
    void LoadLevel_RandomGenerate(const BubbleLevelDef* levelDef, ShootBubbleQueue* shootBubbleQueue);
    /// Normalises `def` and puts it on the board; null when it cannot be built or its cells are taken.
    OnBoardBubble* CreateOnBoardBubble(BubbleDef def);
    BubbleView* CreateOnBoardBubbleWithView(BubbleDef def);
    /// Dresses a board record: view, collider, spring, timbo, smoke, blocker overlay, wings, cuttlefish.
    BubbleView* CreateOnBoardBubbleView(OnBoardBubble* bubble);
    /// The shot has stopped: puts its definition on the board as it is; false (logged) when the cell is taken.
    bool AttachPlayerBubbleOnBoard(BubbleView& view);
    void AttachBubbleViewOnBoard(OnBoardBubble& bubble, BubbleView& view);
    void SetupOnBoardBubbleView(OnBoardBubble& bubble);
    void TryCreateCollider(OnBoardBubble& bubble);
    void TryCreateBubbleSpring(OnBoardBubble& bubble);
    void TryCreateTimbo(OnBoardBubble& bubble);
    void TryCreateSmoke(OnBoardBubble& bubble);
    /// Puts a removed bubble back on its cells, dressed again; joins the roof on the roof row.
    bool ReAttachBubbleOnBoard(OnBoardBubble& bubble);
    void AddTopRowToRoof();
    void AddToRoof(OnBoardBubble& bubble);
    bool IsAtRootRow(const OnBoardBubble& bubble) const { return bubble.pos().y == m_levelStartTopRow; }
    void SetupLayout();

    // Removing; the order of the steps is binding.
    void RemoveBubbleFromBoard(OnBoardBubble& bubble, bool keepBubbleCollider);
    /// Off the roof, bug, smoke, spring, collider (unless kept), then off the board; the view stays.
    void DetachBubbleOnBoard(OnBoardBubble& bubble, bool keepBubbleCollider);
    /// Detaches the bubble, then hands timbo, blocker, collider, collectable, bug, wings, cuttlefish and view back.
    void DestroyBubbleView(OnBoardBubble& bubble);
    void TryRemoveTimbo(OnBoardBubble& bubble);
    /// The stages of `FetchRemovalAhead`.
    static constexpr int kRemovalFetchStages = 8;
    /// A hint for removing and stripping the bubble a few steps from now: fetches ahead, one link of each chain
    /// per stage (0 first, a step apart), the lines the removal touches: the record's own, then the collider
    /// holder and the view, then their objects, arrays, components, and the collider's place in the physics
    /// world. Stage 0 loads nothing. From stage 1 on, what the bubble links to must be alive: a bubble still on
    /// the board, or the round's shot kept off the board and not yet popped.
    void FetchRemovalAhead(const OnBoardBubble& bubble, int stage) const;
    void RemoveCuttleFish(OnBoardBubble& bubble, bool removeCuttleFishView, bool removeInkView, bool removeState);
    void ClearBoardContent();
    void ResetBoard();

    // Queries and upkeep.
    int GetTargetBubbleLayer(const OnBoardBubble& bubble) const;
    /// The highest visible board row: at the stage's board-area top (flag set) or at the scroller's top-row
    /// target, plus `offset`, at most the board's top row.
    int32_t GetVisibleTopRow(bool worldTopOrUnderTopBar, int offset) const;
    /// Appends each bubble not marked removed that `choose` accepts (all when empty), row by row from
    /// `fromRow` (the bottom row for INT_MIN) up to the visible top row. Takes one search stamp.
    void GetVisibleBubbles(std::vector<OnBoardBubble*>& list, bool worldTopOrUnderTopBar, int offset,
                           const ChooseBubble& choose = {}, int32_t fromRow = INT_MIN) const;
    void GetBubblesAtRow(int32_t row, std::vector<OnBoardBubble*>& list) const;
    int GetLowestRowDelta() const { return 0; }
    /// Recounts the colours; true when the visible or the board's colour set changed.
    bool UpdateBubbleColorStats();
    /// Steps the awake wobble springs of the shown rows by `dt`.
    void UpdateVisibleBubbleSpring(float dt);
    /// The debug view's labels: "Bubble Count {0}", "OnBoard Color Count {0}", "Visual color count {0}".
    std::vector<std::string> GetDebugLabels() const;

    Board* m_board = nullptr;
    BoardScroller* m_boardScroller = nullptr;
    IBubbleLevel* m_bubbleGame = nullptr;
    /// The board's top row right after the level was built: the roof row.
    int32_t m_levelStartTopRow = Board::kInvalidRowY;
    /// Where the views and attachments come from: the presentation's, else the bare factory.
    IBubbleViewFactory* m_bubbleFactory = nullptr;
    std::vector<uint8_t> m_visualColors;
    ColorStats m_visualColorStats{};
    std::vector<uint8_t> m_onBoardColors;
    ColorStats m_onBoardColorStats{};
    BubbleSystem::BubbleSmokeController* m_smokeController = nullptr;
    BubbleSystem::BubbleWingController* m_wingController = nullptr;
    std::queue<std::unique_ptr<BubbleSpring>> m_bubbleSpringPool;
    /// The board bubbles' springs a force has woken since they last slept: the only ones a fixed step visits.
    std::shared_ptr<AwakeSprings> m_awakeSprings;

protected:
    void Start() override;

private:
    BubbleSystem* bubbleSystem() const;
    /// The bubbles of every cell in a row, in row-list order.
    template <typename Visit>
    void ForEachInRow(int32_t row, Visit visit) const;
};

}  // namespace Morvu::BubbleGameNS
