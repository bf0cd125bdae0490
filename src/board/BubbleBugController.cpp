#include "board/BubbleBugController.h"

#include "engine/kernel/GameObject.h"
#include "view/BubbleBugView.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::BubbleBugController::RemoveBug(BubbleBugContext& context) {
    if (context.movingNode.List() == &m_movingBugs) m_movingBugs.Remove(context.movingNode);
    if (context.node.List() == &m_bugs) m_bugs.Remove(context.node);
    if (context.bugView != nullptr) Engine::Destroy(context.bugView->gameObject());
    context.bugView = nullptr;
    context.attachedBubble = nullptr;
}

}  // namespace Morvu::BubbleGameNS
