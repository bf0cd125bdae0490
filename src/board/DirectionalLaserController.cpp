/*
 * Draws random directions for lasers and turns those on the board. NextRotation and
 * ChangeBubbleState draw from the same picker, the first with no direction excluded, the second
 * excluding the one the laser already has.
 */
#include "board/DirectionalLaserController.h"

#include <array>

#include "board/Board.h"
#include "engine/tween/Tweens.h"
#include "board/BubbleView.h"
#include "board/IBubbleIdleAnimation.h"

namespace Morvu::BubbleGameNS {

PseudoRandomData<uint8_t>& BubbleSystem::DirectionalLaserController::s_prn() {
    static PseudoRandomData<uint8_t> prn = [] {
        PseudoRandomData<uint8_t> picker;
        // These indices into HexGrid::MainDirections have equal weight; the two downward
        // directions, 1 and 2, are left out.
        for (const uint8_t direction : {0, 3, 4, 5}) picker.AddNumber(direction, 1.0f);
        return picker;
    }();
    return prn;
}

uint8_t BubbleSystem::DirectionalLaserController::NextRotation() { return s_prn().PickWithIgnore({}); }

void BubbleSystem::DirectionalLaserController::OnLevelLoadComplete() {
    if (m_bubbleSystem->m_board == nullptr) return;
    for (OnBoardBubble* laser : m_bubbleSystem->m_board->GetKind(BubbleKind::Type::DirectionalLaser))
        if (auto* idle = dynamic_cast<IBubbleIdleAnimation*>(laser->bubbleView)) idle->PlayIdleAnimation();
}

bool BubbleSystem::DirectionalLaserController::ChangeBubbleState(int stage, int /*topRow*/) {
    if (stage != 0 || m_bubbleSystem->m_board == nullptr) return false;
    Board::BubbleList& lasers = m_bubbleSystem->m_board->GetKind(BubbleKind::Type::DirectionalLaser);
    if (lasers.Empty()) return false;
    for (OnBoardBubble* laser : lasers) {
        if (laser->isMarkedTobeRemoved) continue;
        const std::array<uint8_t, 1> current = {laser->def.rotation};
        // Excluding the current direction makes each turn a real change: a laser at 3 gets 0, 4 or
        // 5.
        laser->def.rotation = s_prn().PickWithIgnore(current);
        Engine::Transform* turret = laser->bubbleView != nullptr ? laser->bubbleView->AnimatedPart() : nullptr;
        // The new rotation is already stored, so a laser without an animated part still changes
        // direction and only the visible turn is skipped.
        if (turret == nullptr) continue;
        Engine::Tweens::LocalRotateZ(*turret,
                                     static_cast<float>(RotationToDegree(laser->def.rotation)), kTurnDuration,
                                     Engine::RotateMode::Fast);
    }
    // True means the board's laser list was not empty, even if each laser in it was skipped as
    // marked for removal.
    return true;
}

}  // namespace Morvu::BubbleGameNS
