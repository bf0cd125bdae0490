/*
 * Takes winged bubbles from take-off through wandering to a landing cell, or makes them fall. Two
 * collections hold the state: the flying list has the wings in the air, the wander list the
 * bubbles still without a cell. AddWanderBubble enters a bubble in both, GiveBubbleWingTargetCo
 * takes it off the wander list once it is back on the board, and StopFly ends the flight. Loops
 * over the flying list fetch the next node first, because landing unlinks the current one.
 */
#include "board/BubbleWingController.h"

#include <algorithm>
#include <cstdint>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleFinder.h"
#include "board/BubbleScoreController.h"
#include "board/OnBoardBubble.h"
#include "core/ListExtension.h"
#include "core/ListPool.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "board/BubbleSystem.h"
#include "board/IBubbleViewFactory.h"
#include "board/BubbleSpring.h"
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;

void BubbleSystem::BubbleWingController::OnInit() {
    m_bubbleFactory = &m_bubbleSystem->viewFactory();
    m_wingSprites = m_bubbleFactory->GetWingSprites();
}

void BubbleSystem::BubbleWingController::CreateWing(OnBoardBubble& bubble) {
    // Covers a call before OnInit. The frames come from OnInit alone, so until then SetIdleFrame
    // changes nothing.
    if (m_bubbleFactory == nullptr) m_bubbleFactory = &m_bubbleSystem->viewFactory();
    auto wing = std::make_unique<BubbleWing>();
    wing->bubble = &bubble;
    wing->m_wingController = this;
    // A bubble without a view still gets a wing, one that keeps flight state but has no overlay.
    if (m_bubbleFactory != nullptr && bubble.bubbleView != nullptr) {
        wing->m_renderHolder = m_bubbleFactory->GetBubbleSpriteRenderer(&bubble.bubbleView->transform());
        wing->m_renderHolder->transform->setLocalPosition({0, 0, 0});
        wing->m_renderHolder->transform->setLocalScale({1, 1, 1});
        wing->m_renderHolder->spriteRenderer->setSortingOrder(kWingSortingOrder);
    }
    wing->SetIdleFrame();
    bubble.wing = std::move(wing);
}

void BubbleSystem::BubbleWingController::RemoveWing(OnBoardBubble& bubble) {
    BubbleWing* wing = bubble.wing.get();
    if (wing == nullptr) return;
    // Must come before the reset below: the wing holds its own list node, and landing takes that
    // node out of the flying list.
    if (wing->m_isFlying) StopFly(bubble);
    if (wing->m_sortingGroup != nullptr) {
        Engine::Destroy(wing->m_sortingGroup);
        wing->m_sortingGroup = nullptr;
    }
    if (wing->m_renderHolder != nullptr && m_bubbleFactory != nullptr)
        m_bubbleFactory->RecycleBubbleSpriteRenderer(std::move(wing->m_renderHolder));
    // A bubble without wings no longer waits for a landing cell.
    std::erase(m_wanderBubbles, &bubble);
    wing->bubble = nullptr;
    wing->m_wingController = nullptr;
    bubble.wing.reset();
}

void BubbleSystem::BubbleWingController::AddWanderBubble(OnBoardBubble& bubble) {
    if (bubble.isMarkedTobeRemoved || bubble.wing == nullptr) return;
    m_bubbleSystem->m_boardManager->DetachBubbleOnBoard(bubble, false);
    // A bubble listed twice could be handed two landing cells in one pass.
    if (std::find(m_wanderBubbles.begin(), m_wanderBubbles.end(), &bubble) == m_wanderBubbles.end())
        m_wanderBubbles.push_back(&bubble);
    BubbleWing& wing = *bubble.wing;
    wing.SetWander();
    // A wandering bubble lands only once it has a cell again.
    wing.m_isStopRequest = false;
    // A wing already in the air skips StartFly, which would otherwise clear the stop request, so
    // the line above does it for both cases.
    if (!wing.m_isFlying) StartFly(wing);
}

void BubbleSystem::BubbleWingController::StartFly(BubbleWing& wing) {
    // The node lives inside the wing and can be linked only once, hence the check before adding.
    if (wing.m_node.List() != &m_flyingWings) m_flyingWings.AddLast(wing.m_node);
    if (BubbleView* view = wing.bubble->bubbleView) {
        if (wing.m_sortingGroup == nullptr) {
            // The group sorts the view and its wing overlay as one unit while they are in the air.
            wing.m_sortingGroup = view->gameObject()->AddComponent<Engine::SortingGroup>();
            wing.m_sortingGroup->setSortingLayerName(kFlyingSortingLayer);
            wing.m_sortingGroup->setSortingOrder(kFlyingSortingOrder);
        }
        view->transform().SetParent(m_bubbleSystem->m_rootTransform, true);
    }
    wing.StartFly();
}

void BubbleSystem::BubbleWingController::StopFly(OnBoardBubble& bubble) {
    BubbleWing* wing = bubble.wing.get();
    // OnFlyFinish clears the flag, so a second call for the same landing ends here with the log
    // line.
    if (wing == nullptr || !wing->m_isFlying) {
        Engine::Log::Error("Not Fly....");
        return;
    }
    if (wing->m_sortingGroup != nullptr) {
        Engine::Destroy(wing->m_sortingGroup);
        wing->m_sortingGroup = nullptr;
    }
    if (BubbleView* view = bubble.bubbleView) {
        view->transform().SetParent(m_bubbleSystem->m_board->m_bubbleContainerTransform, true);
        // Set after the change of parent, because the board position is local to the bubble
        // container.
        view->transform().setLocalPosition(bubble.boardPosition);
    }
    // GiveBubbleWingTargetCo switched the spring off for the flight.
    if (bubble.bubbleSpring != nullptr) bubble.bubbleSpring->EnableSpring(true);
    OnFlyFinish(*wing);
}

void BubbleSystem::BubbleWingController::OnFlyFinish(BubbleWing& wing) {
    wing.m_isFlying = false;
    if (wing.m_node.List() == &m_flyingWings) m_flyingWings.Remove(wing.m_node);
}

bool BubbleSystem::BubbleWingController::HasMovingWings() const {
    // A bubble with a landing cell keeps its wander flag until it is within one unit of the cell,
    // so it counts as moving only from there.
    for (const BubbleWing* wing : m_flyingWings)
        if (!wing->m_isWander) return true;
    return false;
}

void BubbleSystem::BubbleWingController::Tick() {
    for (auto* node = m_flyingWings.First(); node != nullptr;) {
        auto* next = node->Next();
        BubbleWing* wing = node->Value();
        // A bubble marked for removal in mid-air is landed instead of moved, so its wing leaves
        // the list and no longer keeps the controller running.
        if (wing->bubble->isMarkedTobeRemoved)
            StopFly(*wing->bubble);
        else
            wing->Tick();
        node = next;
    }
}

int BubbleSystem::BubbleWingController::WingPointRowBelow() const {
    const int64_t bottom = m_bubbleSystem->m_board->m_bottomRowY;
    // The marker for no bottom row is passed on as it is, without the offset.
    if (bottom == Board::kInvalidRowY) return Board::kInvalidRowY;
    // A bottom row of 12 gives 19. The sum is made in 64 bits so that a very large row is capped
    // and does not overflow.
    return static_cast<int>(std::min<int64_t>(bottom + kWingPointRowsAboveBottom, INT32_MAX));
}

Engine::Routine BubbleSystem::BubbleWingController::GiveBubbleWingTargetCo() {
    std::vector<Vector2Int>* points = ListPool<Vector2Int>::Get();
    m_bubbleSystem->m_bubbleFinder->FindWingPoint(*points, WingPointRowBelow());
    // The cells are one frame old when they are handed out, so a reattachment below can fail. The
    // wander list is read only after the wait.
    co_await Engine::NextFrame();

    ListExtension::Shuffle(*points);
    std::vector<OnBoardBubble*>* unplaced = ListPool<OnBoardBubble*>::Get();
    // Pairs cells and wanderers from the back until either runs out. With 5 cells and 3 wanderers,
    // cells 4, 3 and 2 go to wanderers 2, 1 and 0; with 2 cells, wanderer 0 keeps wandering.
    for (int i = static_cast<int>(points->size()) - 1, j = static_cast<int>(m_wanderBubbles.size()) - 1; i >= 0 && j >= 0;
         --i, --j) {
        OnBoardBubble* bubble = m_wanderBubbles[static_cast<size_t>(j)];
        // `j` is the last index on each pass, so the removal does not disturb the wanderers still
        // to come.
        ListExtension::RemoveBySwap(m_wanderBubbles, j);
        // Set before the reattachment, which receives only the bubble and no cell.
        bubble->def.pos = (*points)[static_cast<size_t>(i)];
        // A cell taken since the search leaves the bubble wandering for the next pass.
        if (!m_bubbleSystem->m_boardManager->ReAttachBubbleOnBoard(*bubble)) {
            // Set aside until the loop ends: put back at once, it would sit behind `j` and break
            // the rule that `j` is the last index.
            unplaced->push_back(bubble);
            continue;
        }
        if (bubble->bubbleSpring != nullptr) bubble->bubbleSpring->EnableSpring(false);
        if (bubble->wing != nullptr) bubble->wing->SetHasTarget();
    }
    m_wanderBubbles.insert(m_wanderBubbles.end(), unplaced->begin(), unplaced->end());
    ListPool<OnBoardBubble*>::Release(unplaced);
    ListPool<Vector2Int>::Release(points);
}

void BubbleSystem::BubbleWingController::DropWanderer(OnBoardBubble& bubble) {
    BoardManager& manager = *m_bubbleSystem->m_boardManager;
    // A wanderer left the board without its collider; the fall needs one to meet the floor.
    manager.TryCreateCollider(bubble);
    if (bubble.bubbleColliderHolder != nullptr) {
        m_bubbleSystem->m_bubbleDropManager->DropSingleBubble(bubble);
        return;
    }
    // Read before the view is destroyed; a bubble without a view scores at the origin.
    const Engine::Vector3 position =
        bubble.bubbleView != nullptr ? bubble.bubbleView->transform().position() : Engine::Vector3{};
    m_bubbleSystem->m_scoreController->AddScore(position, bubble.combo, true);
    manager.RemoveBubbleFromBoard(bubble, false);
    manager.DestroyBubbleView(bubble);
}

void BubbleSystem::BubbleWingController::DropAllActiveWingBubble() {
    std::vector<OnBoardBubble*>* wanderers = ListPool<OnBoardBubble*>::Get();
    // RemoveWing erases from the wander list, which would upset a loop running over it; after the
    // swap it finds that list empty.
    wanderers->swap(m_wanderBubbles);
    for (OnBoardBubble* bubble : *wanderers) {
        RemoveWing(*bubble);
        DropWanderer(*bubble);
    }
    ListPool<OnBoardBubble*>::Release(wanderers);
    // RemoveWing has already taken the wanderers off the flying list, so this meets the bubbles
    // that have a landing cell.
    DropFlyingBubble();
}

void BubbleSystem::BubbleWingController::DropFlyingBubble() {
    for (auto* node = m_flyingWings.First(); node != nullptr;) {
        auto* next = node->Next();
        // Taken before RemoveWing, which destroys the wing together with this node.
        OnBoardBubble& bubble = *node->Value()->bubble;
        StopFly(bubble);
        RemoveWing(bubble);
        m_bubbleSystem->m_bubbleDropManager->DropSingleBubble(bubble);
        node = next;
    }
}

}  // namespace Morvu::BubbleGameNS
