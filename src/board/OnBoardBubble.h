#pragma once
// The record of one bubble on the board.
#include <cstdint>
#include <memory>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleKind.h"
#include "core/RecycledMemory.h"
#include "engine/core/LinkedList.h"
#include "engine/core/Math.h"

namespace Engine {
class Component;
}

namespace Morvu::BubbleGameNS {

class BubbleBugContext;
class BubbleColliderHolder;
class BubbleSmokeHolder;
class BubbleSpring;
class BubbleSpriteRendererHolder;
class BubbleSystem;
class BubbleView;
class BubbleWing;
class CuttleFishViewState;
class IBoardPresentation;
class IBubbleBurstAnimation;
class TimboViewHolder;
struct BoardGrid_Cell;

/// One bubble on the board: its definition (owned, a copy of the level's) and the links to its cells, view,
/// collider, spring and attachments. The holders it owns move back to their pools when the board manager
/// strips the bubble; views and the controllers' records are linked, not owned.
class OnBoardBubble : public RecycledAllocation {
public:
    using Node = Engine::LinkedListNode<OnBoardBubble*>;

    /// The stamp the next search takes.
    static inline int32_t s_currentSearchVersion = 1;

    OnBoardBubble();
    virtual ~OnBoardBubble();
    OnBoardBubble(const OnBoardBubble&) = delete;
    OnBoardBubble& operator=(const OnBoardBubble&) = delete;

    /// A new record of the class for a bubble type.
    static std::unique_ptr<OnBoardBubble> CreateBubble(BubbleKind::Type type);
    /// A fresh search stamp: a search skips bubbles already stamped with it and stamps each bubble it takes.
    /// Searches must not nest.
    static int32_t NextVersion() { return s_currentSearchVersion++; }

    Engine::Vector2Int pos() const { return def.pos; }
    bool isOnBoard() const { return onBoardNode.List() != nullptr; }
    bool IsNailed() const { return nailedNode != nullptr && nailedNode->List() != nullptr; }
    /// A bubble that takes no part in colour matching: blocker closed, switched off, or under a cuttlefish.
    bool IsColorBlocked() const;
    void Init(BubbleSystem* system) { bubbleSystem = system; }
    /// The bubble system's presentation; the null presentation without a bubble system.
    IBoardPresentation& presentation() const;
    /// The view's world position; the anchor cell's without a view.
    Engine::Vector3 viewWorldPosition() const;
    /// The burst the record plays when it pops; null for a type without one.
    virtual IBubbleBurstAnimation* burstAnimation() { return nullptr; }

    // What the searches read of every bubble they pass, and what a pop reads first, side by side at the front.
    int32_t searchVersion = 0;
    /// Board modifiers working on the bubble.
    int32_t inModify = 0;
    BubbleDef def;
    bool isMarkedTobeRemoved = false;
    bool wasHit = false;
    bool isRandomColor = false;
    bool canBeCollectedByBooster = false;
    int32_t distanceFromSource = 0;
    int32_t flushVisitedId = 0;
    /// The mark of the board modifier the bubble first reacted to (`ReactedBubbles`); 0 for none.
    uint32_t reactedMark = 0;
    Node onBoardNode{this};
    Node kindNode{this};
    /// Made when the bubble first joins the roof.
    std::unique_ptr<Node> nailedNode;
    /// Made when the bubble first joins the board with a stage-switch tag (`Board::kStageSwitchTags`).
    std::unique_ptr<Node> stageNode;
    /// The cells of a multi-cell bubble; empty for a one-cell bubble.
    std::vector<BoardGrid_Cell*> cells;
    /// The cell of a one-cell bubble.
    BoardGrid_Cell* cell = nullptr;
    BubbleView* bubbleView = nullptr;
    std::unique_ptr<BubbleColliderHolder> bubbleColliderHolder;
    std::unique_ptr<TimboViewHolder> timbo;
    std::unique_ptr<BubbleSpriteRendererHolder> blockerViewHolder;
    /// Kept by the smoke controller.
    BubbleSmokeHolder* smoke = nullptr;
    /// Kept by the bug controller.
    BubbleBugContext* bubbleBug = nullptr;
    std::unique_ptr<BubbleWing> wing;
    /// The collectable item view stuck on the bubble (drawn by the views; the rules only take it off).
    Engine::Component* attachedBubbleView = nullptr;
    std::unique_ptr<CuttleFishViewState> cuttleFishState;
    /// Board-local centre of the anchor cell, set when the view is placed.
    Engine::Vector3 boardPosition;
    std::unique_ptr<BubbleSpring> bubbleSpring;
    int32_t combo = 0;
    BubbleSystem* bubbleSystem = nullptr;
};

}  // namespace Morvu::BubbleGameNS
