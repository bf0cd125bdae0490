#pragma once
// One occupied cell of the board.
#include "engine/core/LinkedList.h"
#include "engine/core/Math.h"
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

/// A cell held by a board bubble. Its offset point is always the bubble's anchor plus `offsetPos`.
struct BoardGrid_Cell {
    /// The cell's place in its row's list.
    Engine::LinkedListNode<BoardGrid_Cell*> rowNode{this};
    OnBoardBubble* bubble = nullptr;
    /// The cell's offset point minus the owning bubble's anchor.
    Engine::Vector2Int offsetPos;

    Engine::Vector2Int Position() const { return bubble->def.pos + offsetPos; }
};

}  // namespace Morvu::BubbleGameNS
