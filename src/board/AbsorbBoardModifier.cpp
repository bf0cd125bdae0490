/*
 * Takes the shot off the board and plays its fall into the black hole as a coroutine. The removal
 * and the completion report come before the first wait; the rest is animation, covered by a busy
 * lock. Two motions add up: a tween moves the shot along a spiral inside a carrier object, while
 * the coroutine shifts the carrier by each step the hole makes. At the end the view is destroyed
 * and the lock released.
 */
#include "board/AbsorbBoardModifier.h"

#include <array>
#include <vector>

#include "board/BoardManager.h"
#include "board/BubbleSoundController.h"
#include "board/OnBoardBubble.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "board/BubbleGameContext.h"
#include "board/IBoardPresentation.h"
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

namespace {

using Engine::Vector3;

/// The spiral's distances from the hole after each quarter turn, in cell radii.
constexpr std::array<float, 4> kSpiralRadii = {0.9f, 0.7f, 0.5f, 0.3f};

Vector3 Flat(Vector3 v) { return {v.x, v.y, 0.0f}; }

/// The way from the shot's position `start` into the hole at `hole`: a quarter turn counter-clockwise around
/// the hole at each point, closer each time.
std::vector<Vector3> SpiralPoints(Vector3 start, Vector3 hole, float cellRadius) {
    // With start (2, 0), hole (0, 0) and cell radius 0.5 the points are (2, 0), (0, 0.45), (-0.35,
    // 0), (0, -0.25), (0.15, 0) and (0, 0). Only the direction of the previous point counts, so
    // the start's distance does not affect the turns.
    std::vector<Vector3> points;
    points.reserve(kSpiralRadii.size() + 2);
    points.push_back(start);
    for (const float radius : kSpiralRadii) {
        const Vector3 away = (points.back() - hole).Normalized();
        points.push_back(hole + Vector3{-away.y, away.x, 0.0f} * (radius * cellRadius));
    }
    points.push_back(hole);
    return points;
}

}  // namespace

// The shared pointer lives in the coroutine's frame and keeps this modifier alive after it has
// left the running list.
void BubbleSystem::AbsorbBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

Engine::Routine BubbleSystem::AbsorbBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    BubbleSystem& system = *m_bubbleSystem;
    // playerBubble has to be set before Start, and the bubble must outlive the spiral, as its view
    // is destroyed through it at the end.
    OnBoardBubble& shot = *playerBubble;
    system.m_boardManager->RemoveBubbleFromBoard(shot, false);
    BubbleView* shotView = shot.bubbleView;
    // Locked before completion is reported, so there is no moment when the system has neither this
    // modifier nor its lock to wait for.
    system.AddBusyLock(this);
    system.OnBoardModifierCompleted(*self);
    if (shotView == nullptr) {
        system.RemoveBusyLock(this);
        co_return;
    }
    Engine::Transform& shotTransform = shotView->transform();
    // Looked up anew each time because the hole may lose its view during the spiral; the carrier
    // then stays where it is.
    const auto holeViewTransform = [this]() -> Engine::Transform* {
        return sourceBubble->bubbleView != nullptr ? &sourceBubble->bubbleView->transform() : nullptr;
    };
    Vector3 lastHole = Flat(holeViewTransform() != nullptr ? holeViewTransform()->localPosition() : sourceBubble->boardPosition);

    Engine::Transform* oldParent = shotTransform.parent();
    Engine::GameObject* carrier = Engine::GameObject::Create("AbsorbCarrier", oldParent);
    auto* sorting = carrier->AddComponent<Engine::SortingGroup>();
    sorting->setSortingLayerName(kCarrierSortingLayer);
    sorting->setSortingOrder(kCarrierSortingOrder);
    // At the old parent's origin the shot's local coordinates mean the same under the carrier as
    // before, so the path can be built from them.
    carrier->transform().setLocalPosition({});
    shotTransform.SetParent(&carrier->transform(), true);

    const float cellRadius = system.m_gameCtx != nullptr ? system.m_gameCtx->cellRadius : 0.5f;
    Engine::Tweens::LocalPath(shotTransform, SpiralPoints(Flat(shotTransform.localPosition()), lastHole, cellRadius),
                              kSpiralDuration)
        .SetUnscaled();
    const float endScale = kEndScale * BubbleView::kScale;
    Engine::Tweens::Scale(shotTransform, endScale, kSpiralDuration);

    co_await Engine::NextFrame();
    if (system.m_soundController != nullptr) system.m_soundController->PlayAbsort();
    system.presentation().AddAbsortForce(system.ViewWorldPosition(*sourceBubble));
    while (Engine::Tweens::IsTweening(&shotTransform)) {
        if (Engine::Transform* hole = holeViewTransform()) {
            const Vector3 holePosition = Flat(hole->localPosition());
            // Moves by the hole's step, not to its position: a hole going from (1, 1) to (1.1, 1)
            // shifts the carrier, and the whole remaining path, by 0.1.
            carrier->transform().setLocalPosition(carrier->transform().localPosition() + (holePosition - lastHole));
            lastHole = holePosition;
        }
        co_await Engine::NextFrame();
    }
    // The shot leaves the carrier first, or it would be destroyed along with it.
    shotTransform.SetParent(oldParent, true);
    Engine::Destroy(carrier);
    system.m_boardManager->DestroyBubbleView(shot);
    system.RemoveBusyLock(this);
}

}  // namespace Morvu::BubbleGameNS
