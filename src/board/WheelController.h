#pragma once
// The wheel rules.
#include <vector>

#include "board/BubbleController.h"
#include "engine/core/Math.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

/// Turns the ring of bubbles around each visible wheel by one cell clockwise at the second stage switch of
/// every round. A wheel does not turn when a neighbour is a timbo, a multi-cell bubble or another wheel, or
/// when its ring would carry a bubble outside its row, above the roof or into a cell another wheel fills in
/// the same turn.
class BubbleSystem::WheelController : public BubbleSystem::BubbleController {
public:
    /// Seconds one turn takes.
    static constexpr float kRotationDuration = 0.5f;
    /// Degrees of one turn.
    static constexpr float kStepDegrees = 60.0f;

    /// The turn of one wheel.
    class WheelAnimation {
    public:
        struct TargetInfo {
            Engine::Vector2Int targetGridPoint;
            Engine::Vector3 targetBoardPosition;
        };

        /// Gathers the ring and, when the wheel can turn, takes it off the board (colliders kept) and claims
        /// its target cells in `claimedCells`, the cells the stage's earlier wheels fill.
        void Init(BubbleSystem* system, std::vector<Engine::Vector2Int>& claimedCells);
        /// Whether a neighbour can turn with the wheel.
        static bool Choose(const OnBoardBubble& bubble);
        /// The turn at `rotation` degrees (0 to 60); at 60 the ring goes back on the board in its new cells.
        void Tick(float rotation);

        BubbleSystem* bubbleSystem = nullptr;
        bool shouldMove = false;
        OnBoardBubble* wheelBubble = nullptr;
        std::vector<OnBoardBubble*> aroundBubbles;
        std::vector<TargetInfo> targetInfos;

    private:
        /// Whether the ring may move into its targets: each is a board cell, not claimed by another wheel.
        bool TargetsAreFree(const std::vector<Engine::Vector2Int>& claimedCells) const;
        /// Puts a turned neighbour back on the board in its target cell; a refused cell sends it back to its
        /// own cell, and when that is taken too it leaves the board with its view.
        void ReAttach(OnBoardBubble& bubble, Engine::Vector2Int from);
    };

    /// Turns the listed wheels; takes over the pooled list and returns it when done.
    virtual void ChangeBubbleState(std::vector<OnBoardBubble*>* wheelBubbles);
    bool GetIsRunning() const override { return m_isRunning; }

    bool m_isRunning = false;

private:
    Engine::Routine RotationCo(std::vector<OnBoardBubble*>* wheelBubbles);
};

}  // namespace Morvu::BubbleGameNS
