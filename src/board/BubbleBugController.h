#pragma once
// The bugs that crawl over the board.
#include <memory>
#include <vector>

#include "board/BubbleBugContext.h"
#include "board/BubbleController.h"
#include "board/ITickable.h"
#include "engine/core/LinkedList.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

/// Owns the bugs the level places on its bubbles. Once per round every bug at or below the top edge of the
/// stage crawls to a random neighbouring bubble without a bug: it belongs to the new bubble at once and its
/// picture walks there; on arrival a beetle clouds the bubble and a spider webs it.
class BubbleSystem::BubbleBugController : public BubbleSystem::BubbleController, public BubbleSystem::ITickable {
public:
    static constexpr int kBugSortingOrder = 50;
    /// A bug's picture walks at this speed (units per second).
    static constexpr float kWalkSpeed = 2.0f;
    /// A walk has arrived under this squared distance.
    static constexpr float kArriveDistanceSquared = 0.001f;
    /// The walk picks the next bubbles of this many bugs per frame.
    static constexpr int kBugsPerFrame = 10;

    /// A new bug of the type, its picture under `parent`, appended to the bugs.
    BubbleBugContext* CreateBug(int bugType, Engine::Transform* parent);
    /// Takes the bug out of both lists, destroys its view and clears its links.
    void RemoveBug(BubbleBugContext& context);
    /// Starts the round's walk when there is a bug.
    void MoveBug();
    void Tick() override;
    void UpdateMovingBug();
    void UpdateBugMovement(BubbleBugContext& context);
    /// Moves the bug to a random neighbouring bubble that ChooseTargetBubble accepts; none: it stays.
    void SelectNextPointForBug(BubbleBugContext& context);
    /// No bug on it and not leaving the board.
    static bool ChooseTargetBubble(const OnBoardBubble& bubble);

    Engine::LinkedList<BubbleBugContext*> m_bugs;
    Engine::LinkedList<BubbleBugContext*> m_movingBugs;
    bool m_isBugMoving = false;
    /// The contexts of the bugs; removed ones are freed while no walk runs.
    std::vector<std::unique_ptr<BubbleBugContext>> m_contexts;

private:
    Engine::Routine MoveCo();
    /// Frees the contexts of removed bugs; only while no walk runs, since the walk holds contexts across frames.
    void ReleaseRemovedBugs();
};

}  // namespace Morvu::BubbleGameNS
