#pragma once
// The timbo rules.
#include <vector>

#include "board/BubbleController.h"

namespace Morvu::BubbleGameNS {

class TimboView;

/// Keeps the timbo views of the board's timbo bubbles.
class BubbleSystem::TimboController : public BubbleSystem::BubbleController {
public:
    static void AddTimboView(TimboView* view);
    static void RemoveTimboView(TimboView* view);
    /// The registered views, in registration order.
    static const std::vector<TimboView*>& timboViews() { return s_timboViews; }

private:
    static inline std::vector<TimboView*> s_timboViews;
};

}  // namespace Morvu::BubbleGameNS
