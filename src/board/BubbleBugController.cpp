/*
 * Creates bugs, moves them from bubble to bubble and disposes of them. A walk has two halves: a
 * routine picks the new bubbles and links them at once, while Tick moves the pictures until the
 * list of moving bugs is empty. The moving flag joins the halves, as it enables Tick and holds
 * back the freeing of contexts. A context therefore outlives its removal from the lists until a
 * bug is created with no walk running.
 */
#include "board/BubbleBugController.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleFinder.h"
#include "board/OnBoardBubble.h"
#include "core/ListExtension.h"
#include "core/ListPool.h"
#include "core/MathUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "board/BubbleBugView.h"
#include "board/IBubbleViewFactory.h"
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2;
using Engine::Vector3;

// The new context has no attachedBubble yet; until the caller links it to a bubble, MoveCo passes
// over it. Null when no view could be made.
BubbleBugContext* BubbleSystem::BubbleBugController::CreateBug(int bugType, Engine::Transform* parent) {
    BubbleBugView* view = m_bubbleSystem->viewFactory().CreateBugView(bugType, parent);
    if (view == nullptr) {
        Engine::Log::Error("CreateBug: no bug template");
        return nullptr;
    }
    if (!m_isBugMoving) ReleaseRemovedBugs();
    // List nodes sit inside the context, so it needs a fixed address; the unique_ptr keeps that
    // when m_contexts grows.
    auto context = std::make_unique<BubbleBugContext>();
    context->bugView = view;
    if (context->bugView->m_renderer != nullptr) context->bugView->m_renderer->setSortingOrder(kBugSortingOrder);
    m_bugs.AddLast(context->node);
    m_contexts.push_back(std::move(context));
    return m_contexts.back().get();
}

// The list tests let this run for a bug that is not walking or was already taken out. The context
// itself stays allocated, and the bubble's own bubbleBug pointer is not touched.
void BubbleSystem::BubbleBugController::RemoveBug(BubbleBugContext& context) {
    if (context.movingNode.List() == &m_movingBugs) m_movingBugs.Remove(context.movingNode);
    if (context.node.List() == &m_bugs) m_bugs.Remove(context.node);
    if (context.bugView != nullptr) Engine::Destroy(context.bugView->gameObject());
    context.bugView = nullptr;
    context.attachedBubble = nullptr;
}

void BubbleSystem::BubbleBugController::ReleaseRemovedBugs() {
    // A node that belongs to no list is the mark of a removed bug.
    std::erase_if(m_contexts, [](const std::unique_ptr<BubbleBugContext>& context) { return context->node.List() == nullptr; });
}

void BubbleSystem::BubbleBugController::MoveBug() {
    if (m_bugs.Empty()) return;
    m_bubbleSystem->StartRoutine(MoveCo());
}

Engine::Routine BubbleSystem::BubbleBugController::MoveCo() {
    // Raised before the first pause, so that contexts held across frames are not freed by
    // CreateBug.
    m_isBugMoving = true;
    co_await Engine::NextFrame();
    const int32_t top = m_bubbleSystem->m_boardManager->GetVisibleTopRow(true, 0);
    int handled = 0;
    for (auto* node = m_bugs.First(); node != nullptr;) {
        auto* next = node->Next();
        BubbleBugContext& context = *node->Value();
        node = next;
        const OnBoardBubble* bubble = context.attachedBubble;
        // Rows count upwards: with top at 8, a bug in row 8 walks and one in row 9 stays.
        if (bubble == nullptr || bubble->isMarkedTobeRemoved || bubble->pos().y > top) continue;
        SelectNextPointForBug(context);
        // Only bugs that reach the selection count. With 25 of them the routine pauses after the
        // 10th and the 20th.
        if (++handled % kBugsPerFrame != 0) continue;
        co_await Engine::NextFrame();
        // A bug removed during the pause ends the walk's selection, as its place in the list is gone.
        if (next != nullptr && next->List() != &m_bugs) break;
    }
    auto arrived = [this] { return m_movingBugs.Empty(); };
    // The flag must stay up until the last picture arrives, because Tick moves nothing without it.
    co_await Engine::WaitUntil(arrived);
    m_isBugMoving = false;
}

bool BubbleSystem::BubbleBugController::ChooseTargetBubble(const OnBoardBubble& bubble) {
    return bubble.bubbleBug == nullptr && !bubble.isMarkedTobeRemoved;
}

void BubbleSystem::BubbleBugController::SelectNextPointForBug(BubbleBugContext& context) {
    OnBoardBubble& from = *context.attachedBubble;
    std::vector<OnBoardBubble*>* neighbours = ListPool<OnBoardBubble*>::Get();
    m_bubbleSystem->m_bubbleFinder->GetNeighbourBubbles(from.pos(), from.def.patternType, from.def.rotation, *neighbours,
                                                        OnBoardBubble::NextVersion(), ChooseTargetBubble);
    if (!neighbours->empty()) {
        if (neighbours->size() > 1) ListExtension::Shuffle(*neighbours);
        OnBoardBubble& to = *neighbours->front();
        if (context.bugView != nullptr)
            context.bugView->transform().SetParent(m_bubbleSystem->m_board->m_bubbleContainerTransform, true);
        from.bubbleBug = nullptr;
        context.attachedBubble = &to;
        // Linking the target now, before the picture gets there, makes ChooseTargetBubble refuse
        // it to the bugs that choose later.
        to.bubbleBug = &context;
        m_movingBugs.AddLast(context.movingNode);
    }
    ListPool<OnBoardBubble*>::Release(neighbours);
}

void BubbleSystem::BubbleBugController::Tick() {
    if (m_isBugMoving) UpdateMovingBug();
}

void BubbleSystem::BubbleBugController::UpdateMovingBug() {
    for (auto* node = m_movingBugs.First(); node != nullptr;) {
        // Read before the update, which can take the current node out of the list.
        auto* next = node->Next();
        UpdateBugMovement(*node->Value());
        node = next;
    }
}

void BubbleSystem::BubbleBugController::UpdateBugMovement(BubbleBugContext& context) {
    OnBoardBubble& bubble = *context.attachedBubble;
    if (bubble.isMarkedTobeRemoved || context.bugView == nullptr) {
        m_bubbleSystem->RemoveBug(bubble);
        return;
    }
    Engine::Transform& view = context.bugView->transform();
    const Vector3 local = view.localPosition();
    const Vector2 target{bubble.boardPosition.x, bubble.boardPosition.y};
    // At 0.02 seconds per frame the step is 2 * 0.02 = 0.04 units.
    const Vector2 next = MathUtil::MoveTowards({local.x, local.y}, target, kWalkSpeed * Engine::Time::deltaTime());
    view.setLocalPosition({next.x, next.y, 0.0f});
    // The limit is a squared distance: 0.001 means about 0.032 units. The remaining gap is closed
    // by zeroing the local position below.
    if ((target - next).SqrMagnitude() >= kArriveDistanceSquared) return;
    view.SetParent(bubble.bubbleView != nullptr ? &bubble.bubbleView->transform() : view.parent(), false);
    view.setLocalPosition({0, 0, 0});
    view.setLocalScale({1, 1, 1});
    m_movingBugs.Remove(context.movingNode);
    // Every type other than Beetle takes the spider path.
    if (context.bugView->m_bugType == BubbleBugView::BugType::Beetle)
        m_bubbleSystem->OnBugBeetleReachNewBubble(context);
    else
        m_bubbleSystem->OnBugSpiderReachNewBubble(context);
}

}  // namespace Morvu::BubbleGameNS
