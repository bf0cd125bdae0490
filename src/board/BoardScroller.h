#pragma once
// Vertical placement and glide of the board.
#include <cstdint>
#include <limits>

#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class Board;
class IBubbleLevel;

/// Places the board at level start so that a board row sits on a screen row, and glides it so that its
/// lowest row rests at the bottom-row target, or, for a short board, so that it hangs just below the top bar.
class BoardScroller : public Engine::Component {
public:
    /// The default number of rows between the zero row and the bottom-row target.
    static constexpr int kBottomWorldRow = 5;
    /// "No target".
    static constexpr float kNoTarget = std::numeric_limits<float>::lowest();
    /// Space between the top bar and the top row of a short board, besides the cell radius.
    static constexpr float kTopBarGap = 0.4f;
    /// Glides of this length or less take kMinDuration; kMaxDuration from kSlowDistance units more on.
    static constexpr float kShortGlide = 1.0f;
    static constexpr float kSlowDistance = 5.0f;
    static constexpr float kMinDuration = 0.3f;
    static constexpr float kExtraDuration = 0.7f;
    /// The lowest row counts as arrived this close to its target.
    static constexpr float kArrived = 0.001f;

    /// Computes the zero row, the bottom-row target and the top-row target for the current stage.
    void Setup();
    /// Moves the board so that `boardRow` lies on `worldRow`; right only while the board is at its origin.
    void SetBoardRowToWorldRow(int32_t boardRow, int32_t worldRow);
    /// World y of the centre of the board's lowest row; of the roof row while the board is empty.
    float GetBoardBottomPosition() const;
    /// Where the lowest row should be.
    float GetBoardBottomRowTargetPosition() const;
    float GetDistanceToBottomRow(int32_t boardRow) const;
    /// Starts a glide unless one runs or the lowest row is already at its target.
    void RequestFocusTargetView();
    /// Advances a running glide; called every frame.
    void TickFocusTargetView();
    void OnFocusingComplete();
    void ResetState();
    /// Length in seconds of a glide over `distance` units.
    static float GlideDuration(float distance);

    Engine::Transform* m_boardTransform = nullptr;
    IBubbleLevel* m_bubbleGame = nullptr;
    Board* m_board = nullptr;
    float m_zeroRowWorldPositionY = 0.0f;
    float m_bottomRowTargetPositionY = 0.0f;
    float m_topRowTargetPositionY = 0.0f;
    bool m_focusingTarget = false;
    float m_startPosition = 0.0f;
    float m_targetPosition = kNoTarget;
    float m_scrollTimeStart = 0.0f;
    float m_timeDuration = 0.0f;
    int32_t m_targetRow = 2147483647;

protected:
    void Start() override;

private:
    /// The board's lowest row, or the roof row while the board is empty (row 0 when the level had none).
    int32_t LowestRow() const;
    /// The board's top row, or the lowest row while the board is empty.
    int32_t TopRow() const;
    float RowWorldY(int32_t row) const;
};

}  // namespace Morvu::BubbleGameNS
