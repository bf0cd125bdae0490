#include "board/TimboController.h"

#include <algorithm>

namespace Morvu::BubbleGameNS {

void BubbleSystem::TimboController::AddTimboView(TimboView* view) {
    if (std::find(s_timboViews.begin(), s_timboViews.end(), view) == s_timboViews.end()) s_timboViews.push_back(view);
}

void BubbleSystem::TimboController::RemoveTimboView(TimboView* view) { std::erase(s_timboViews, view); }

}  // namespace Morvu::BubbleGameNS
