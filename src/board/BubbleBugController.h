#pragma once
// The bugs that crawl over the board.
#include <memory>
#include <vector>

#include "board/BubbleBugContext.h"
#include "board/BubbleController.h"
#include "engine/core/LinkedList.h"

namespace Morvu::BubbleGameNS {

/// Owns the bugs placed on the level's bubbles.
class BubbleSystem::BubbleBugController : public BubbleSystem::BubbleController {
public:
    /// Takes the bug out of both lists, destroys its view and clears its links.
    void RemoveBug(BubbleBugContext& context);

    Engine::LinkedList<BubbleBugContext*> m_bugs;
    Engine::LinkedList<BubbleBugContext*> m_movingBugs;
    bool m_isBugMoving = false;
    /// The contexts of the level's bugs; they live as long as the controller.
    std::vector<std::unique_ptr<BubbleBugContext>> m_contexts;
};

}  // namespace Morvu::BubbleGameNS
