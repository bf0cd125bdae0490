#pragma once
// The timbo rules.
#include <vector>

#include "board/BubbleController.h"
#include "board/ITickable.h"

namespace Morvu::BubbleGameNS {

class ITimboView;

/// Keeps the connector pictures of the board's timbo bubbles up to date: a timbo view shows one connector
/// part per neighbouring cell that holds a bubble.
class BubbleSystem::TimboController : public BubbleSystem::BubbleController, public BubbleSystem::ITickable {
public:
    static void AddTimboView(ITimboView* view);
    static void RemoveTimboView(ITimboView* view);
    /// The registered views, in registration order.
    static const std::vector<ITimboView*>& timboViews() { return s_activeTimboViews; }

    /// Shows the parts of every registered view whose bubble is still on the board, without animation.
    void RefreshTimboView();
    void RefreshTimboView(ITimboView& view);
    /// The bubble's timbo view, when it has one.
    void RefreshTimboView(OnBoardBubble& bubble);
    /// Brings every registered view up to date, animated in the rows below the stage's top edge.
    void RefreshTimboViewWithAnimation();
    void RefreshTimboViewWithAnimation(ITimboView& view);
    void Tick() override;

    /// Every timbo view of the board, each registered while it exists.
    static inline std::vector<ITimboView*> s_activeTimboViews;

private:
    /// Calls `visit(part index, whether the board holds a bubble in that direction)` for the view's six
    /// neighbour cells.
    template <typename Visit>
    void ForEachNeighbourCell(const ITimboView& view, Visit visit) const;
};

}  // namespace Morvu::BubbleGameNS
