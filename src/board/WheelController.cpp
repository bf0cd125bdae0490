/*
 * Turns the neighbours of each listed wheel one cell along their ring, all wheels in one shared
 * coroutine. Init() gathers a wheel's ring, works out the target cells and takes the ring off the
 * board; Tick() slides the views and, at the full angle, puts the bubbles back in their new cells.
 * The wheels are set up one after another and share a list of claimed cells, so an earlier wheel
 * in the list wins a contested cell.
 */
#include "board/WheelController.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleFinder.h"
#include "board/HexGridExtension.h"
#include "core/ListPool.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "board/BubbleView.h"
#include "engine/kernel/Transform.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;
using Engine::Vector3;
using Tag = BubbleTagDef::Tag;
using WheelAnimation = BubbleSystem::WheelController::WheelAnimation;

bool WheelAnimation::Choose(const OnBoardBubble& bubble) {
    return bubble.def.patternType == BubblePattern::Type::One &&
           !BubbleDefExtension::HasAnyTag(bubble.def, Tag::Timbo | Tag::MoveAround);
}

// Every target is worked out and tested before the first bubble is detached, so a wheel that
// cannot turn leaves the board and `claimedCells` as they were.
void WheelAnimation::Init(BubbleSystem* system, std::vector<Vector2Int>& claimedCells) {
    bubbleSystem = system;
    shouldMove = true;
    aroundBubbles.clear();
    targetInfos.clear();
    system->m_bubbleFinder->GetNeighbourBubbles(wheelBubble->pos(), BubblePattern::Type::One, 0, aroundBubbles,
                                                OnBoardBubble::NextVersion(), [this](const OnBoardBubble& bubble) {
                                                    // The filter doubles as a veto: one refused
                                                    // neighbour holds the whole wheel, not just itself.
                                                    if (Choose(bubble)) return true;
                                                    shouldMove = false;
                                                    return false;
                                                });
    if (!shouldMove) return;
    const Board& board = *system->m_board;
    const Vector2Int wheelCube = HexGridExtension::OffsetPointToCubePoint(wheelBubble->pos());
    for (const OnBoardBubble* bubble : aroundBubbles) {
        // Offset coordinates shift with the row, so the step from wheel to neighbour is taken in
        // cube coordinates, where it can be rotated. 300 degrees one way equals 60 the other, one
        // cell along the ring.
        const Vector2Int offset = HexGridExtension::OffsetPointToCubePoint(bubble->pos()) - wheelCube;
        const Vector2Int target = HexGridExtension::CubePointToOffsetPoint(wheelCube + HexGridExtension::HexPointRotate300(offset));
        targetInfos.push_back({target, board.OffsetPointToBoardPosition(target)});
    }
    if (!TargetsAreFree(claimedCells)) {
        shouldMove = false;
        return;
    }
    for (size_t i = 0; i < aroundBubbles.size(); ++i) {
        system->m_boardManager->DetachBubbleOnBoard(*aroundBubbles[i], true);
        claimedCells.push_back(targetInfos[i].targetGridPoint);
    }
}

bool WheelAnimation::TargetsAreFree(const std::vector<Vector2Int>& claimedCells) const {
    const Board& board = *bubbleSystem->m_board;
    return std::all_of(targetInfos.begin(), targetInfos.end(), [&](const TargetInfo& info) {
        return board.IsValidOffsetPoint(info.targetGridPoint, true) &&
               std::find(claimedCells.begin(), claimedCells.end(), info.targetGridPoint) == claimedCells.end();
    });
}

void WheelAnimation::Tick(float rotation) {
    // fmod turns the final 60 into 0, so the body ends at its starting angle; 45 still gives -45.
    if (Engine::Transform* body = wheelBubble->bubbleView != nullptr ? wheelBubble->bubbleView->AnimatedPart() : nullptr)
        body->setLocalRotationZ(-std::fmod(rotation, kStepDegrees));
    // At 30 degrees f is 0.5 and each view is midway on the straight line between its two cells.
    const float f = Engine::Mathf::Clamp01(rotation / kStepDegrees);
    for (size_t i = 0; i < aroundBubbles.size(); ++i) {
        OnBoardBubble& bubble = *aroundBubbles[i];
        if (bubble.bubbleView != nullptr)
            bubble.bubbleView->transform().setLocalPosition(Vector3::Lerp(bubble.boardPosition, targetInfos[i].targetBoardPosition, f));
    }
    // Earlier calls only move pictures; the bubbles change cells once, when the rotation reaches
    // 60.
    if (rotation / kStepDegrees < 1.0f) return;
    for (size_t i = 0; i < aroundBubbles.size(); ++i) {
        OnBoardBubble& bubble = *aroundBubbles[i];
        // Read before def.pos is overwritten, because ReAttach() needs the old cell as its
        // fallback.
        const Vector2Int from = bubble.pos();
        bubble.def.pos = targetInfos[i].targetGridPoint;
        ReAttach(bubble, from);
    }
}

void WheelAnimation::ReAttach(OnBoardBubble& bubble, Vector2Int from) {
    BoardManager& manager = *bubbleSystem->m_boardManager;
    if (manager.ReAttachBubbleOnBoard(bubble)) return;
    bubble.def.pos = from;
    if (manager.ReAttachBubbleOnBoard(bubble)) {
        // The view has already slid to the refused target, so it is set back by hand.
        if (bubble.bubbleView != nullptr) bubble.bubbleView->transform().setLocalPosition(bubble.boardPosition);
        return;
    }
    Engine::Log::Error("Wheel: no cell for the bubble from " + Board::PointToString(from) + ", removed");
    manager.RemoveBubbleFromBoard(bubble, false);
    manager.DestroyBubbleView(bubble);
}

void BubbleSystem::WheelController::ChangeBubbleState(std::vector<OnBoardBubble*>* wheelBubbles) {
    m_bubbleSystem->StartRoutine(RotationCo(wheelBubbles));
}

// The running flag, the tick block and the pooled list are all settled after the loop, so an exit
// added before that point would leave the system blocked.
Engine::Routine BubbleSystem::WheelController::RotationCo(std::vector<OnBoardBubble*>* wheelBubbles) {
    float duration = 0.0f;
    m_isRunning = true;
    ++m_bubbleSystem->m_blockTickHang;
    std::vector<WheelAnimation> animations(wheelBubbles->size());
    std::vector<Vector2Int>* claimedCells = ListPool<Vector2Int>::Get();
    for (size_t i = 0; i < wheelBubbles->size(); ++i) {
        animations[i].wheelBubble = (*wheelBubbles)[i];
        animations[i].Init(m_bubbleSystem, *claimedCells);
    }
    // Claims matter only while the wheels are set up, so the list goes back before the first wait.
    ListPool<Vector2Int>::Release(claimedCells);
    const bool anyMoves =
        std::any_of(animations.begin(), animations.end(), [](const WheelAnimation& animation) { return animation.shouldMove; });
    // With no wheel able to turn, this goes straight to the cleanup without waiting a frame.
    while (anyMoves) {
        const float t = Engine::Mathf::Clamp01(duration / kRotationDuration);
        // Eases in and out: t 0.25 gives 60 * (0.1875 - 0.03125) = 9.375 degrees, t 0.5 gives 30
        // and t 1 gives 60, the value Tick() needs to re-attach the ring.
        const float rotation = Engine::Mathf::Clamp(kStepDegrees * (3.0f * t * t - 2.0f * t * t * t), 0.0f, kStepDegrees);
        for (WheelAnimation& animation : animations)
            if (animation.shouldMove) animation.Tick(rotation);
        // Tested after the ticks, so the pass at full duration still runs. The min below makes the
        // duration land exactly on the limit.
        if (duration >= kRotationDuration) break;
        duration = std::min(duration + Engine::Time::deltaTime(), kRotationDuration);
        co_await Engine::NextFrame();
    }
    ListPool<OnBoardBubble*>::Release(wheelBubbles);
    m_isRunning = false;
    --m_bubbleSystem->m_blockTickHang;
}

}  // namespace Morvu::BubbleGameNS
