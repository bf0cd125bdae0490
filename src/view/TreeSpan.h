#pragma once
// Where a pooled copy's objects and components lie around one of its components, so that a pool can ask for the
// next idle copies' memory ahead of their turn.
#include <algorithm>
#include <cstddef>

namespace Engine {
class Component;
}

namespace Morvu::BubbleGameNS {

/// A copy of a template takes one block for its whole tree: its objects and components lie within a few kilobytes
/// of any of its components, at the same offsets in every copy. Learnt once from one copy, the span lets a pool
/// fetch the next idle copies' cache lines when it hands one out, ahead of their own turn.
class TreeSpan {
public:
    /// How many idle copies on from the one handed out have their block asked for.
    static constexpr int kAhead = 2;

    bool known() const { return m_known; }
    /// Learns the span from the tree of `component`'s object; a tree spread wider than one block holds is not
    /// fetched at all.
    void Learn(const Engine::Component& component);
    /// Asks for the cache lines of the span around `component`, for writing, without waiting for them.
    void FetchAhead(const Engine::Component& component) const;

    /// Called as a copy has been taken from the front of `queue` (a pool's idle copies, oldest first): asks for the
    /// blocks of the next kAhead copies that were not asked for yet in this frame `frame`, and returns the next
    /// copy where its block was asked for at an earlier hand-out, so that its lines are at hand and the pointers to
    /// its pieces outside the block can be read without a wait (null otherwise).
    template <typename Queue>
    auto Advance(const Queue& queue, int frame) -> decltype(queue.At(0)) {
        if (frame != m_frame) {
            m_frame = frame;
            m_asked = 0;
        } else if (m_asked > 0) {
            --m_asked;  // the one taken
        }
        const bool nextAsked = m_asked > 0;
        const int wanted = std::min(queue.Count(), kAhead);
        for (; m_asked < wanted; ++m_asked) FetchAhead(*queue.At(m_asked));
        return nextAsked && m_to > m_from && !queue.Empty() ? queue.At(0) : nullptr;
    }

private:
    bool m_known = false;
    std::ptrdiff_t m_from = 0;
    std::ptrdiff_t m_to = 0;
    // The front copies of the queue whose block was asked for in frame m_frame.
    int m_frame = -1;
    int m_asked = 0;
};

}  // namespace Morvu::BubbleGameNS
