/*
 * Matches each timbo view's connector parts to the neighbouring cells that hold a bubble. Views
 * register themselves in a static list shared by all controllers; the refresh methods walk it,
 * either setting parts directly or starting open and close animations, which Tick then advances.
 * The list holds plain pointers, so a view must be removed before it is destroyed.
 */
#include "board/TimboController.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/HexGrid.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "board/ITimboView.h"
#include "board/OnBoardBubble.h"
#include "board/TimboViewHolder.h"

namespace Morvu::BubbleGameNS {

// A view already in the list is not added again, so it is refreshed and ticked once per pass.
void BubbleSystem::TimboController::AddTimboView(ITimboView* view) {
    if (std::find(s_activeTimboViews.begin(), s_activeTimboViews.end(), view) == s_activeTimboViews.end())
        s_activeTimboViews.push_back(view);
}

void BubbleSystem::TimboController::RemoveTimboView(ITimboView* view) { std::erase(s_activeTimboViews, view); }

// A part's index is the index of its neighbour offset, so both must keep the same order. The
// view's bubble is dereferenced here, hence the null checks in the callers.
template <typename Visit>
void BubbleSystem::TimboController::ForEachNeighbourCell(const ITimboView& view, Visit visit) const {
    const Board& board = *m_bubbleSystem->m_board;
    const Engine::Vector2Int point = view.TimboBubble()->pos();
    const auto neighbours = HexGrid::GetNeighbourOffsetPoints(point, BubblePattern::Type::One, 0);
    // The smaller of the two counts keeps the index valid for the offsets and the view's parts
    // alike.
    const size_t count = std::min(neighbours.size(), static_cast<size_t>(view.PartCount()));
    for (size_t i = 0; i < count; ++i) {
        if (!view.HasPart(static_cast<int>(i))) continue;
        visit(static_cast<int>(i), board.GetBubble(point + neighbours[i]) != nullptr);
    }
}

void BubbleSystem::TimboController::RefreshTimboView() {
    // Bubbles marked for removal are left as they are; the overload for a single view does not
    // make this check.
    for (ITimboView* view : s_activeTimboViews)
        if (view->TimboBubble() != nullptr && !view->TimboBubble()->isMarkedTobeRemoved) RefreshTimboView(*view);
}

void BubbleSystem::TimboController::RefreshTimboView(ITimboView& view) {
    if (view.TimboBubble() == nullptr) return;
    ForEachNeighbourCell(view, [&](int index, bool occupied) { view.ShowPart(index, occupied); });
}

void BubbleSystem::TimboController::RefreshTimboView(OnBoardBubble& bubble) {
    if (bubble.timbo != nullptr && bubble.timbo->m_timboView != nullptr) RefreshTimboView(*bubble.timbo->m_timboView);
}

void BubbleSystem::TimboController::RefreshTimboViewWithAnimation() {
    if (s_activeTimboViews.empty()) return;
    const int32_t limit = m_bubbleSystem->m_boardManager->GetVisibleTopRow(true, 0);
    for (ITimboView* view : s_activeTimboViews) {
        const OnBoardBubble* bubble = view->TimboBubble();
        if (bubble == nullptr || bubble->isMarkedTobeRemoved) continue;
        // Views at or above the top visible row are set directly.
        if (bubble->pos().y < limit)
            RefreshTimboViewWithAnimation(*view);
        else
            RefreshTimboView(*view);
    }
}

void BubbleSystem::TimboController::RefreshTimboViewWithAnimation(ITimboView& view) {
    if (view.TimboBubble() == nullptr) return;
    // Only parts whose state differs start an animation; an occupied cell with a shown part, or an
    // empty one with a hidden part, is left alone.
    ForEachNeighbourCell(view, [&](int index, bool occupied) {
        const bool shown = view.IsPartShown(index);
        if (occupied && !shown)
            view.StartOpenAnimation(index);
        else if (!occupied && shown)
            view.StartCloseAnimation(index);
    });
}

void BubbleSystem::TimboController::Tick() {
    const float dt = Engine::Time::deltaTime();
    // TickAnimation must not add or remove views, as changing the list would invalidate this loop.
    for (ITimboView* view : s_activeTimboViews)
        if (view->HasAnimation()) view->TickAnimation(dt);
}

}  // namespace Morvu::BubbleGameNS
