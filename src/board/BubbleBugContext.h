#pragma once
// One bug on the board.
#include "engine/core/LinkedList.h"

namespace Morvu::BubbleGameNS {

class BubbleBugView;
class OnBoardBubble;

/// A bug and the bubble it belongs to; the bubble points back through its `bubbleBug`.
class BubbleBugContext {
public:
    /// Its place in the bug controller's list of bugs.
    Engine::LinkedListNode<BubbleBugContext*> node{this};
    /// Its place in the list of bugs walking now.
    Engine::LinkedListNode<BubbleBugContext*> movingNode{this};
    BubbleBugView* bugView = nullptr;
    OnBoardBubble* attachedBubble = nullptr;
};

}  // namespace Morvu::BubbleGameNS
