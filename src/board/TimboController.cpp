#include "board/TimboController.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/HexGrid.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "view/TimboView.h"
#include "board/TimboViewHolder.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::TimboController::AddTimboView(TimboView* view) {
    if (std::find(s_activeTimboViews.begin(), s_activeTimboViews.end(), view) == s_activeTimboViews.end())
        s_activeTimboViews.push_back(view);
}

void BubbleSystem::TimboController::RemoveTimboView(TimboView* view) { std::erase(s_activeTimboViews, view); }

template <typename Visit>
void BubbleSystem::TimboController::ForEachNeighbourCell(const TimboView& view, Visit visit) const {
    const Board& board = *m_bubbleSystem->m_board;
    const Engine::Vector2Int point = view.m_onboardBubble->pos();
    const auto neighbours = HexGrid::GetNeighbourOffsetPoints(point, BubblePattern::Type::One, 0);
    const size_t count = std::min(neighbours.size(), view.m_parts.size());
    for (size_t i = 0; i < count; ++i) {
        if (view.m_parts[i] == nullptr) continue;
        visit(static_cast<int>(i), board.GetBubble(point + neighbours[i]) != nullptr);
    }
}

void BubbleSystem::TimboController::RefreshTimboView() {
    for (TimboView* view : s_activeTimboViews)
        if (view->m_onboardBubble != nullptr && !view->m_onboardBubble->isMarkedTobeRemoved) RefreshTimboView(*view);
}

void BubbleSystem::TimboController::RefreshTimboView(TimboView& view) {
    if (view.m_onboardBubble == nullptr) return;
    ForEachNeighbourCell(view, [&](int index, bool occupied) {
        Engine::Transform& part = *view.m_parts[static_cast<size_t>(index)];
        part.gameObject()->SetActive(occupied);
        if (occupied) part.setLocalScale({1, 1, 1});
    });
}

void BubbleSystem::TimboController::RefreshTimboView(OnBoardBubble& bubble) {
    if (bubble.timbo != nullptr && bubble.timbo->m_timboView != nullptr) RefreshTimboView(*bubble.timbo->m_timboView);
}

void BubbleSystem::TimboController::RefreshTimboViewWithAnimation() {
    if (s_activeTimboViews.empty()) return;
    const int32_t limit = m_bubbleSystem->m_boardManager->GetVisibleTopRow(true, 0);
    for (TimboView* view : s_activeTimboViews) {
        const OnBoardBubble* bubble = view->m_onboardBubble;
        if (bubble == nullptr || bubble->isMarkedTobeRemoved) continue;
        if (bubble->pos().y < limit)
            RefreshTimboViewWithAnimation(*view);
        else
            RefreshTimboView(*view);
    }
}

void BubbleSystem::TimboController::RefreshTimboViewWithAnimation(TimboView& view) {
    if (view.m_onboardBubble == nullptr) return;
    ForEachNeighbourCell(view, [&](int index, bool occupied) {
        const bool shown = view.m_parts[static_cast<size_t>(index)]->gameObject()->activeSelf();
        if (occupied && !shown)
            view.StartOpenAnimation(index);
        else if (!occupied && shown)
            view.StartCloseAnimation(index);
    });
}

void BubbleSystem::TimboController::Tick() {
    const float dt = Engine::Time::deltaTime();
    for (TimboView* view : s_activeTimboViews)
        if (view->m_hasAnimation) view->TickAnimation(dt);
}

}  // namespace Morvu::BubbleGameNS
