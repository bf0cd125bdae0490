/*
 * Moves falling drops towards their landing points each tick and applies the hit when one arrives.
 * AddDrop() creates the view and appends the drop, Tick() advances the list, and a landed drop
 * reports its targets, has its view destroyed and is erased. A non-empty list counts as running,
 * so a drop counts until its hit has been reported.
 */
#include "board/VolcanoController.h"

#include "board/Board.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "board/IBubbleViewFactory.h"
#include "board/VolcanoDropView.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2;

void BubbleSystem::VolcanoController::AddDrop(Engine::Vector3 from, const std::vector<OnBoardBubble*>& bubbles) {
    DropContext& drop = m_drops.emplace_back();
    // The drop falls straight down to the height of the first target: from (2, 5) with that target
    // at y 3 it lands at (2, 3), with no target at (2, 4).
    drop.targetPosition = bubbles.empty() ? Vector2{from.x, from.y - 1.0f} : Vector2{from.x, bubbles.front()->boardPosition.y};
    Engine::Transform* parent = m_bubbleSystem->m_board->m_bubbleContainerTransform;
    drop.view = m_bubbleSystem->viewFactory().CreateVolcanoDrop(parent);
    drop.view->m_transform->setLocalPosition({from.x, from.y, 0.0f});
    drop.targetBubbles = bubbles;
}

void BubbleSystem::VolcanoController::Tick() {
    if (!m_drops.empty()) UpdateDrop();
}

void BubbleSystem::VolcanoController::UpdateDrop() {
    for (auto it = m_drops.begin(); it != m_drops.end();) {
        if (UpdateDrop(*it))
            it = m_drops.erase(it);
        else
            ++it;
    }
}

bool BubbleSystem::VolcanoController::UpdateDrop(DropContext& drop) {
    Engine::Transform& t = *drop.view->m_transform;
    const Vector2 position = t.localPosition().xy();
    const float step = kDropSpeed * Engine::Time::deltaTime();
    const Vector2 moved{Engine::Mathf::MoveTowards(position.x, drop.targetPosition.x, step),
                        Engine::Mathf::MoveTowards(position.y, drop.targetPosition.y, step)};
    t.setLocalPosition({moved.x, moved.y, 0.0f});
    // The limit is a squared distance: 0.001 is about 0.03 units.
    if ((drop.targetPosition - moved).SqrMagnitude() > kReachDistanceSquared) return false;
    m_bubbleSystem->OnVolcanoDropReach(drop.targetBubbles);
    m_bubbleSystem->StartRoutine(PlayCompletedEffectCo(drop.view));
    return true;
}

Engine::Routine BubbleSystem::VolcanoController::PlayCompletedEffectCo(VolcanoDropView* view) {
    Engine::Destroy(view->gameObject());
    co_return;
}

}  // namespace Morvu::BubbleGameNS
