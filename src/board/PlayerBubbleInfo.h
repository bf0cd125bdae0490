#pragma once
// The record of the shot bubble for one round: filled by the flight, read by the bubble system.
#include "board/BubbleDef.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

class BubbleView;
class OnBoardBubble;

class PlayerBubbleInfo {
public:
    /// The board record once the shot has attached.
    OnBoardBubble* onBoardBubble = nullptr;
    BubbleView* bubbleView = nullptr;
    /// The view's definition.
    BubbleDef* bubbleDef = nullptr;
    float cellRadius = 0.0f;
    float cellInnerRadius = 0.0f;
    /// Unit direction of the shot, set when the flight starts.
    Engine::Vector2 dir;
    /// Offset point of the cell the shot ends in.
    Engine::Vector2Int gridPoint;
    /// That cell is empty.
    bool hasValidCellPosition = false;
    /// The board bubble the flight hit.
    OnBoardBubble* hitOnBoardBubble = nullptr;
    /// Shots that never attach: lightning and fire-ball shots.
    bool cannotAttachToBoard = false;
};

}  // namespace Morvu::BubbleGameNS
