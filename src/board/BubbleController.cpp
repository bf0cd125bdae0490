/*
 * Updates the base state before calling each hook, so overrides can already read the owner or
 * loaded flag.
 */
#include "board/BubbleController.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::BubbleController::Init(BubbleSystem* bubbleSystem) {
    m_bubbleSystem = bubbleSystem;
    OnInit();
}

void BubbleSystem::BubbleController::LevelLoadComplete() {
    m_levelIsLoadCompleted = true;
    OnLevelLoadComplete();
}

}  // namespace Morvu::BubbleGameNS
