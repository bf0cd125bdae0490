#include "board/GemCollectController.h"

#include "board/BoardManager.h"
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::GemCollectController::CollectGem(OnBoardBubble& bubble) {
    BoardManager* boardManager = m_bubbleSystem->m_boardManager;
    boardManager->RemoveBubbleFromBoard(bubble, false);
    boardManager->DestroyBubbleView(bubble);
}

}  // namespace Morvu::BubbleGameNS
