#pragma once
// The shot bubble of one round.
#include <memory>

#include "board/BubbleDef.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

class BubbleView;

/// The record of the shot for one round: made by the bubble system when the shot is fired, filled by the
/// flight and by the attach.
struct PlayerBubbleInfo {
    /// The board record once the shot has attached.
    OnBoardBubble* onBoardBubble = nullptr;
    BubbleView* bubbleView = nullptr;
    /// A copy of the view's definition taken when the shot is fired.
    BubbleDef bubbleDef;
    float cellRadius = 0.0f;
    float cellInnerRadius = 0.0f;
    /// Unit direction of the shot, set when the flight starts.
    Engine::Vector2 dir;
    /// The cell the shot ends in.
    Engine::Vector2Int gridPoint;
    bool hasValidCellPosition = false;
    OnBoardBubble* hitOnBoardBubble = nullptr;
    /// A shot that never attaches (lightning, fire ball).
    bool cannotAttachToBoard = false;
    /// The record of a shot that cannot attach: it stands for the shot without taking a cell.
    std::unique_ptr<OnBoardBubble> detachedRecord;
};

}  // namespace Morvu::BubbleGameNS
