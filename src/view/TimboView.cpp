#include "view/TimboView.h"

#include "board/TimboController.h"

namespace Morvu::BubbleGameNS {

void TimboView::OnCreated(OnBoardBubble* bubble) {
    m_onboardBubble = bubble;
    BubbleSystem::TimboController::AddTimboView(this);
}

void TimboView::OnRemove() { BubbleSystem::TimboController::RemoveTimboView(this); }

void TimboView::OnCloned(const Engine::CloneMap& map) {
    for (Engine::Transform*& part : m_parts) part = map.Remap(part);
    m_onboardBubble = nullptr;
}

}  // namespace Morvu::BubbleGameNS
