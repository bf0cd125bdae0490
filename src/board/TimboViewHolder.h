#pragma once
// The timbo view held by a board bubble.
namespace Morvu::BubbleGameNS {

class ITimboView;

/// Holds the timbo view of a bubble with the Timbo tag.
class TimboViewHolder {
public:
    ITimboView* m_timboView = nullptr;
};

}  // namespace Morvu::BubbleGameNS
