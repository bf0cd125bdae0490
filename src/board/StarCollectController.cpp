/*
 * Compares each new score with the level's thresholds and moves the star count, kept in the bubble
 * system, up only; a falling score takes no star back.
 */
#include "board/StarCollectController.h"

#include <vector>

#include "board/BubbleGameContext.h"
#include "board/BubbleLevelDef.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::StarCollectController::OnScoreChange(int32_t score) {
    BubbleSystem& system = *m_bubbleSystem;
    if (score == 0 || system.m_gameCtx == nullptr) return;
    const BubbleLevelDef* levelDef = system.m_gameCtx->levelDef();
    if (levelDef == nullptr) return;
    const std::vector<int32_t>& scores = levelDef->scores;
    // Stops at the first threshold not reached, so the thresholds must ascend: with 100, 200, 300
    // and no star yet, a score of 250 awards stars 0 and 1.
    while (system.m_starCount < static_cast<int32_t>(scores.size()) &&
           score >= scores[static_cast<size_t>(system.m_starCount)]) {
        const int32_t index = system.m_starCount++;
        // The presentation flies only the stars the bar has marks for.
        if (!system.m_gameCtx->isBlackTheme()) system.presentation().FlyStar(index);
    }
}

}  // namespace Morvu::BubbleGameNS
