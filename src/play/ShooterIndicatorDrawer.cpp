/*
 * Puts the ghost bubble in the cell the aim preview points at, or hides it, from the shared
 * indicator context and the level's board. The answer is worked out afresh on each update, so no
 * earlier state of the ghost matters.
 */
#include "play/ShooterIndicatorDrawer.h"

#include "board/Board.h"
#include "board/BubbleGameContext.h"
#include "board/IBubbleLevel.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "play/IndicatorContext.h"

namespace Morvu::BubbleGameNS {

void ShooterIndicatorDrawer::Start() {
    if (m_bubbleGame == nullptr) m_bubbleGame = IBubbleLevel::Current();
}

void ShooterIndicatorDrawer::HideGridHint() {
    if (m_gridHintBubbleTransform != nullptr) m_gridHintBubbleTransform->gameObject()->SetActive(false);
}

void ShooterIndicatorDrawer::UpdateGridHint() {
    if (m_gridHintBubbleTransform == nullptr) return;
    const IndicatorContext* context = m_indicatorContext;
    const Board* board = m_bubbleGame != nullptr ? m_bubbleGame->GetBoard() : nullptr;
    const BubbleGameContext* gameContext = m_bubbleGame != nullptr ? m_bubbleGame->GetGameContext() : nullptr;
    // The null tests stand first because the later terms read through those pointers; a missing
    // context, board or game context simply hides the ghost.
    const bool show = context != nullptr && board != nullptr && gameContext != nullptr && context->hasTargetCell &&
                      context->showTargetCellHint && board->IsCellEmpty(context->targetCellPoint);
    if (!show) {
        HideGridHint();
        return;
    }
    // The scale is a bubble's diameter: a cell radius of 0.5 gives 1.
    const float size = 2.0f * gameContext->cellRadius;
    m_gridHintBubbleTransform->setLocalScale({size, size, size});
    m_gridHintBubbleTransform->setPosition(board->OffsetPointToWorldPosition(context->targetCellPoint));
    m_gridHintBubbleTransform->gameObject()->SetActive(true);
}

}  // namespace Morvu::BubbleGameNS
