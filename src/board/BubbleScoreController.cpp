/*
 * Adds up the level's points and shows them on the board as they are earned. Adding only raises a
 * dirty flag; LateUpdate then reports the total once, however many additions came before it.
 */
#include "board/BubbleScoreController.h"

#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

int32_t BubbleSystem::BubbleScoreController::GetScore(int32_t combo, bool isDrop, bool isEmit) {
    if (isEmit) return EmitBubbleScore;
    // A drop at combo 2 gives 2 × (10 × 2 + 10) = 60 points, a pop 30.
    return (isDrop ? kDropMultiplier : 1) * (kPopPointsPerCombo * combo + kPopBasePoints);
}

void BubbleSystem::BubbleScoreController::AddScore(Engine::Vector3 worldPosition, int32_t combo, bool isDrop) {
    const int32_t points = GetScore(combo, isDrop, false);
    m_score += points;
    ShowPoints(worldPosition, points);
    m_dirty = true;
}

void BubbleSystem::BubbleScoreController::AddEmitScore(Engine::Vector3 worldPosition) {
    m_score += EmitBubbleScore;
    ShowPoints(worldPosition, EmitBubbleScore);
    m_dirty = true;
}

void BubbleSystem::BubbleScoreController::AddEmitScore(int32_t count) {
    m_score += EmitBubbleScore * count;
    m_dirty = true;
}

void BubbleSystem::BubbleScoreController::ResetState() {
    // The zero is reported directly below, so a pending LateUpdate must not report it again.
    m_dirty = false;
    m_score = 0;
    m_bubbleSystem->OnScoreChange(0);
    m_bubbleSystem->presentation().ResetScoreEffects();
}

void BubbleSystem::BubbleScoreController::LateUpdate() {
    if (!m_dirty) return;
    // Lowered before the call, so points added during it are reported by the next LateUpdate.
    m_dirty = false;
    m_bubbleSystem->OnScoreChange(m_score);
}

void BubbleSystem::BubbleScoreController::ShowPoints(Engine::Vector3 worldPosition, int32_t points) const {
    m_bubbleSystem->presentation().EmitScore(worldPosition, points);
}

}  // namespace Morvu::BubbleGameNS
