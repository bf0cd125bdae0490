#include "board/BubbleControllerManager.h"

#include "board/BubbleController.h"
#include "board/IChangeState.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::BubbleControllerManager::ChangeState(int stage, int topRow) {
    for (const auto& controller : m_bubbleSystem->m_bubbleControllerList)
        if (auto* switcher = dynamic_cast<IChangeState*>(controller.get())) switcher->ChangeBubbleState(stage, topRow);
}

}  // namespace Morvu::BubbleGameNS
